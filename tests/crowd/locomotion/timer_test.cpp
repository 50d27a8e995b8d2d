/*
 * Starts delayed calls as routines on an owner component and steps a world by hand to see when
 * they fire. The recording callback stores the game time of each call, so a test can check both
 * the count and the moment. Scaled time, real time and the end of the frame are told apart by
 * freezing the time scale or by watching a late update.
 */
#include "crowd/locomotion/timer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/world_test.hpp"

using namespace platform;
using crowd::Timer;

namespace {

struct Owner : Component {};

class TimerTest : public testing_support::WorldTest {
  protected:
    // With frames of 0.1 s a wait of 2 s takes about twenty steps; the summed float steps are why
    // times are compared with a tolerance.
    TimerTest() { world.setFrameStep(0.1f); }
    Owner& owner = world.createGameObject("owner").addComponent<Owner>();
    std::vector<double> calls;
    Timer::Callback record() {
        return [this] { calls.push_back(world.time().time); };
    }
};

}  // namespace

TEST_F(TimerTest, DelayedCallCallsOnceAfterItsDuration) {
    owner.startRoutine(Timer::DelayedCall(2.0f, record()));
    world.runFor(5.0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 2.0, 1e-4);
}

TEST_F(TimerTest, RepeatingDelayedCallGoesOnUntilItsOwnerStopsIt) {
    owner.startRoutine(Timer::DelayedCall(1.0f, true, record()));
    // The extra 0.05 s keeps the third call, due at 3.0, inside the run despite rounding.
    world.runFor(3.05);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(calls[1], 2.0, 1e-4);
    EXPECT_NEAR(calls[2], 3.0, 1e-4);
    owner.stopAllRoutines();
    // Long enough for three more calls if the stop had no effect.
    world.runFor(3.0);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TimerTest, AtTimeScaleZeroOnlyTheRealTimeCallFires) {
    world.time().timeScale = 0.0f;
    owner.startRoutine(Timer::DelayedCall(1.0f, record()));
    int realCalls = 0;
    double firedAt = -1;
    owner.startRoutine(Timer::RealtimeDelayedCall(1.0f, [&] {
        ++realCalls;
        firedAt = world.time().realtimeSinceStartup;
    }));
    // Thirty frames are 3 s of real time while game time stands still, so a real-time call that
    // repeated would be counted more than once.
    world.runFrames(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(realCalls, 1);
    EXPECT_NEAR(firedAt, 1.0, 1e-4);
}

TEST_F(TimerTest, RealTimeCallOfZeroOrLessCallsAtOnceAndNextFrameAtTheEndOfTheFrame) {
    int now = 0;
    owner.startRoutine(Timer::RealtimeDelayedCall(0.0f, [&] { ++now; }));
    // No step has run yet, so the callback must have run inside startRoutine.
    EXPECT_EQ(now, 1);
    struct Late : Component {
        bool lateRan = false;
        void lateUpdate() override { lateRan = true; }
    };
    auto& late = world.createGameObject("late").addComponent<Late>();
    bool lateBeforeCall = false;
    struct Starter : Component {
        std::function<void()> cb;
        bool started = false;
        void update() override {
            // Without this guard each frame would start another routine.
            if (!started) {
                started = true;
                startRoutine(Timer::NextFrame(cb));
            }
        }
    };
    auto& s = world.createGameObject("s").addComponent<Starter>();
    // Samples the flag when the callback runs: called straight from update it would still see
    // false, so true shows that the late updates came first.
    s.cb = [&] { lateBeforeCall = late.lateRan; };
    world.step();
    EXPECT_TRUE(lateBeforeCall);
}

TEST_F(TimerTest, AbsentCallbacksRunTheirWaitsAndEnd) {
    RoutineHandle a = owner.startRoutine(Timer::DelayedCall(0.5f, nullptr));
    RoutineHandle b = owner.startRoutine(Timer::RealtimeDelayedCall(0.5f, nullptr));
    RoutineHandle c = owner.startRoutine(Timer::NextFrame(nullptr));
    world.runFor(1.0);
    EXPECT_FALSE(a.running());
    EXPECT_FALSE(b.running());
    EXPECT_FALSE(c.running());
}
