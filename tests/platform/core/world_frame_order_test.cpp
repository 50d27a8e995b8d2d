/*
 * Fixes the order of calls within one World frame by having components and services append names
 * to a shared list. Starts come first, then zero or more fixed steps, each a fixedUpdate pass
 * followed by the services' physics step, then update, animation and lateUpdate. The other tests
 * cover what bends that order: time scale, deferred destruction, inactive objects, components
 * added in mid-frame and hooks that throw. Expected lists are exact, so an additional hook call
 * fails a test as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// Shared by the components and services below and outlives each test, so SetUp has to empty it.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    void awake() override { calls.push_back("awake"); }
    void start() override { calls.push_back("start"); }
    void fixedUpdate() override { calls.push_back("fixed"); }
    void update() override { calls.push_back("update"); }
    void onAnimatorMove() override { calls.push_back("animatorMove"); }
    void lateUpdate() override { calls.push_back("late"); }
    void onEnable() override { calls.push_back("enable"); }
    void onDisable() override { calls.push_back("disable"); }
    void onDestroy() override { calls.push_back("destroy"); }
};

// Stands in for the animation service: it moves bodies between update and lateUpdate.
class AnimationProbe : public WorldService {
public:
    using WorldService::WorldService;
    void physicsStep(float) override { calls.push_back("physics"); }
    void animate(float) override {
        // Passes the animator move on to each object, which is how "animatorMove" gets into the
        // list between "update" and "late".
        for (auto* o : world().allObjects()) world().deliverAnimatorMove(*o);
    }
};

class FrameOrderTest : public testing_support::WorldTest {
protected:
    // The second clear drops the "awake" and "enable" that adding the Recorder logs at once.
    // "start" is still to come, so it opens the first frame of a test.
    void SetUp() override {
        calls.clear();
        world.service<AnimationProbe>();
        world.createGameObject("probe").addComponent<Recorder>();
        calls.clear();
    }
};

}  // namespace

TEST_F(FrameOrderTest, TwoPhysicsStepsRunBeforeUpdateWhenTheFrameSpansTwoFixedSteps) {
    // 0.045 s holds two fixed steps of 0.02 s. The remaining 0.005 s stays in the accumulator, so
    // fixedTime ends at 0.04 and not at 0.045.
    world.step(0.045f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "fixed", "physics", "fixed", "physics",
                                               "update", "animatorMove", "late"}));
    EXPECT_NEAR(world.time().fixedTime, 0.04, 1e-9);
}

TEST_F(FrameOrderTest, ServicesHearJustBeforeEachFixedUpdatePassAndJustBeforeTheLateUpdatePass) {
    // The service hooks wrap whole passes: beforeFixedUpdate comes once per fixed step, so twice
    // in this frame, while beforeLateUpdate comes once, after the animator moves.
    struct PassProbe : WorldService {
        using WorldService::WorldService;
        void beforeFixedUpdate(float) override { calls.push_back("beforeFixed"); }
        void beforeLateUpdate(float) override { calls.push_back("beforeLate"); }
    };
    world.service<PassProbe>();
    world.step(0.045f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "beforeFixed", "fixed", "physics",
                                               "beforeFixed", "fixed", "physics", "update",
                                               "animatorMove", "beforeLate", "late"}));
}

TEST_F(FrameOrderTest, NoPhysicsStepWhenTheFrameIsShorterThanTheFixedStep) {
    world.step(0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "animatorMove", "late"}));
    calls.clear();
    world.step(0.01f);  // the accumulated 0.02 s now makes one
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "physics", "update", "animatorMove", "late"}));
}

TEST_F(FrameOrderTest, TimeScaleScalesThePhysicsAccumulator) {
    world.time().timeScale = 2.0f;
    // Scaled time feeds the accumulator: 0.02 s at scale 2 is 0.04 s, which makes two steps.
    world.step(0.02f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fixed"), 2);
    calls.clear();
    world.time().timeScale = 0.0f;
    // At scale 0 nothing accumulates however long the frame is, but update still runs once.
    world.step(0.5f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fixed"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 1);
}

TEST_F(FrameOrderTest, DeltaTimeIsTheFixedStepInsidePhysicsSteps) {
    struct Probe : Component {
        std::vector<float> fixedDeltas, updateDeltas;
        // The same time().deltaTime gives a different value depending on the pass that reads it:
        // 0.02 inside a fixed step, and the frame's 0.05 in update.
        void fixedUpdate() override { fixedDeltas.push_back(time().deltaTime); }
        void update() override { updateDeltas.push_back(time().deltaTime); }
    };
    auto& p = world.createGameObject("p").addComponent<Probe>();
    world.step(0.05f);
    EXPECT_EQ(p.fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
    EXPECT_EQ(p.updateDeltas, (std::vector<float>{0.05f}));
}

TEST_F(FrameOrderTest, DestroyedObjectFinishesItsFrameThenGetsDisableAndDestroy) {
    auto& other = world.createGameObject("other");
    // Uses up the probe's "start", so that the list checked below begins with the fixed step.
    world.step();
    calls.clear();
    struct Killer : Component {
        Ref<GameObject> victim;
        void update() override {
            // destroy only marks the object. The probe still gets its animator move and lateUpdate
            // in this frame, and then onDisable before onDestroy. The Ref turns empty afterwards,
            // so later frames skip this call.
            if (victim) world().destroy(*victim);
        }
    };
    Ref<GameObject> victim(world.find("probe"));
    other.addComponent<Killer>().victim = victim;
    world.step();  // Killer starts and destroys in its first update
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "physics", "update", "animatorMove", "late",
                                               "disable", "destroy"}));
    EXPECT_FALSE(victim);
    EXPECT_EQ(world.find("probe"), nullptr);
}

TEST_F(FrameOrderTest, InactiveObjectGetsNoHooksAndAwakesWhenFirstActivated) {
    auto& sleeper = world.createGameObject("sleeper");
    sleeper.setActive(false);
    calls.clear();
    // On an inactive object even awake is held back. It runs inside setActive(true), followed by
    // onEnable, while start waits for a frame.
    sleeper.addComponent<Recorder>();
    world.step();
    // Only the active probe ran.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "awake"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 1);
    calls.clear();
    sleeper.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"awake", "enable"}));
}

TEST_F(FrameOrderTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    struct Spawner : Component {
        // Limits the spawner to one Recorder; otherwise it would add another in each update and
        // the count of 2 below would not hold.
        bool done = false;
        void update() override {
            if (!done) {
                done = true;
                addComponent<Recorder>();
            }
        }
    };
    world.createGameObject("spawner").addComponent<Spawner>();
    world.step(0.01f);
    calls.clear();
    // The two frames of 0.01 s add up to one fixed step here, so "start" at the front shows that
    // it also comes before fixedUpdate.
    world.step(0.01f);
    // The probe and then the new recorder: starts come first in the frame.
    EXPECT_EQ(calls.front(), "start");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 2);
}

TEST_F(FrameOrderTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    world.createGameObject("thrower").addComponent<Thrower>();
    world.step();
    world.step();
    // One entry per frame: a component that throws is not switched off, and the probe's lateUpdate
    // still runs both times.
    EXPECT_EQ(Debug::count("boom"), 2u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late"), 2);
}

TEST_F(FrameOrderTest, HeadlessRunsAdvanceTheSimulatedRealClockWithTheFrameStep) {
    world.setFrameStep(0.1f);
    world.time().timeScale = 0.5f;
    // Ten frames of 0.1 s are 1.0 s on the real clock, which ignores the time scale, and 0.5 s of
    // scaled game time.
    world.runFrames(10);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 1.0, 1e-6);
    EXPECT_NEAR(world.time().time, 0.5, 1e-6);
    EXPECT_EQ(world.time().frameCount, 10);
}
