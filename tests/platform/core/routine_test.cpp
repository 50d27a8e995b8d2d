/*
 * Checks when routines start, resume and end, and who owns them. Components offer coroutines that
 * write to a log or note the frame they resumed in; the tests start them, step the world and
 * compare what was written. A routine runs at once up to its first wait, so its first entries
 * appear before any step. The first group of tests covers single waits and lifetimes, the second
 * the order in which routines of many objects resume. That order is the order they were started
 * in, and it must hold while objects are stopped or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// A component with one coroutine for each kind of wait. Its late-update entry marks the place in
// the frame against which the resumptions are judged.
class Waiter : public Component {
public:
    std::vector<std::string> log;
    // Stays -1 until a wait has ended, so a test can tell "not yet" from any real frame number.
    int resumedFrame = -1;
    double resumedAt = -1;
    double previousFrameTime = -1;

    Routine waitGame(float s) {
        co_await WaitForSeconds{s};
        resumedFrame = time().frameCount;
        resumedAt = time().time;
    }
    Routine waitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        resumedFrame = time().frameCount;
    }
    Routine frames() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("frame " + std::to_string(time().frameCount));
        co_await EndOfFrame{};
        log.push_back("end " + std::to_string(time().frameCount));
    }
    Routine child() {
        log.push_back("child begin");
        co_await WaitForSeconds{0.1f};
        log.push_back("child end");
    }
    Routine parent() {
        log.push_back("parent begin");
        // Awaiting a Routine directly starts it as part of this one. waitOn below awaits a handle
        // instead, to a routine that is already running and may belong to another component.
        co_await child();
        log.push_back("parent end");
    }
    Routine forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine waitOn(RoutineHandle h) {
        co_await h;
        log.push_back("other finished");
    }
    Routine throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    void lateUpdate() override { log.push_back("late"); }
};

class RoutineTest : public testing_support::WorldTest {
protected:
    // The base class is constructed before this member, so the world already exists when the
    // object is made.
    Waiter& waiter = world.createGameObject("w").addComponent<Waiter>();
};

}  // namespace

TEST_F(RoutineTest, GameTimeWaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    waiter.startRoutine(waiter.waitGame(1.5f));
    double lastTimeBefore = 0;
    // The frame limit ends the loop if the wait never finishes.
    while (waiter.resumedFrame < 0 && world.time().frameCount < 1000) {
        // Taken before each step, so after the loop it holds the time of the frame just before the
        // resumption. That one being under 1.5 and the resumed one not under it proves that no
        // earlier frame would have done.
        lastTimeBefore = world.time().time;
        world.step();
    }
    EXPECT_GE(waiter.resumedAt, 1.5);
    EXPECT_LT(lastTimeBefore, 1.5);
    EXPECT_EQ(waiter.resumedAt, world.time().time);
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameTimeWaitsButNotRealTimeWaits) {
    auto& other = world.createGameObject("r").addComponent<Waiter>();
    world.time().timeScale = 0.0f;
    waiter.startRoutine(waiter.waitGame(1.5f));
    other.startRoutine(other.waitReal(1.5f));
    // 600 frames are ten seconds at 60 frames a second, far past both waits, so the game-time wait
    // is held by the time scale and not by a short run.
    world.runFrames(600);
    EXPECT_EQ(waiter.resumedFrame, -1);
    EXPECT_EQ(other.resumedFrame, 90);  // 1.5 s of 60 frames a second
}

TEST_F(RoutineTest, RoutineRunsAtOnceToItsFirstWaitThenNextFrameThenEndOfFrame) {
    waiter.startRoutine(waiter.frames());
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"begin"}));
    world.step();
    // The first step writes "frame 1", "late" and "end 1". By the second the routine has finished,
    // so only "late" is added.
    world.step();
    // Frame 1 started it outside a frame; frame 2's wait resumes after update, end-of-frame
    // after the late step of the same frame.
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"begin", "frame 1", "late", "end 1", "late"}));
}

TEST_F(RoutineTest, AwaitingARoutineStartsItAndResumesWhenItEnds) {
    waiter.startRoutine(waiter.parent());
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"parent begin", "child begin"}));
    // Longer than the child's wait of 0.1 s, so both routines can finish.
    world.runFor(0.2);
    // The number of late entries depends on the frame count; without them only the order of the
    // two routines is compared.
    std::erase(waiter.log, "late");
    EXPECT_EQ(waiter.log,
              (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(RoutineTest, StopAllRoutinesOfOneComponentLeavesTheAwaitedRoutineOfAnotherRunning) {
    auto& other = world.createGameObject("other").addComponent<Waiter>();
    RoutineHandle ticking = other.startRoutine(other.forever());
    RoutineHandle waiting = waiter.startRoutine(waiter.waitOn(ticking));
    world.runFrames(2);
    // Ends the waiting routine only. The one it waits on belongs to the other component and goes
    // on.
    waiter.stopAllRoutines();
    EXPECT_FALSE(waiting.running());
    EXPECT_TRUE(ticking.running());
    world.runFrames(3);
    // One tick when started, two from the first run of frames and three from the second.
    EXPECT_EQ(std::count(other.log.begin(), other.log.end(), "tick"), 6);
}

TEST_F(RoutineTest, StoppingTheAwaitedRoutineResumesItsWaiter) {
    auto& other = world.createGameObject("other").addComponent<Waiter>();
    RoutineHandle ticking = other.startRoutine(other.forever());
    waiter.startRoutine(waiter.waitOn(ticking));
    other.stopAllRoutines();
    // No step lies in between: stopping the awaited routine resumes its waiter within the call,
    // and exactly once.
    EXPECT_EQ(std::count(waiter.log.begin(), waiter.log.end(), "other finished"), 1);
}

TEST_F(RoutineTest, DestroyingAnObjectEndsItsRoutinesAndEmptiesItsRefs) {
    RoutineHandle h = waiter.startRoutine(waiter.forever());
    Ref<Waiter> ref(waiter);
    Ref<GameObject> objectRef(waiter.gameObject());
    world.step();
    // Only marks the object. Its routines and Refs are checked after the next step.
    world.destroy(waiter.gameObject());
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.step();
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesButDisablingTheComponentDoesNot) {
    RoutineHandle a = waiter.startRoutine(waiter.forever());
    waiter.setEnabled(false);
    world.step();
    EXPECT_TRUE(a.running());
    waiter.gameObject().setActive(false);
    // Checked without a step, so deactivation ends the routine immediately.
    EXPECT_FALSE(a.running());
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndItsComponent) {
    struct SelfStopper : Component {
        int after = 0;
        Routine run() {
            co_await NextFrame{};
            // This stops the very coroutine that is running, so its frame must stay alive until
            // the next wait. The first increment still happens and the second does not, which
            // leaves after at 1.
            stopAllRoutines();
            ++after;  // the current step runs to its next wait
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = world.createGameObject("s").addComponent<SelfStopper>();
    RoutineHandle h = s.startRoutine(s.run());
    world.runFrames(4);
    EXPECT_EQ(s.after, 1);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    // The throw comes after a wait, so it happens inside a world step. That step must catch it, or
    // the test itself would end with the exception.
    RoutineHandle h = waiter.startRoutine(waiter.throws());
    world.runFrames(2);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(Debug::contains("routine failed"));
}

namespace {

// Routines that write who resumed into one log shared by many objects.
class Ticker : public Component {
public:
    // Not owned. It has to be set before tick is started, because tick writes through it before
    // its first wait; the fixture's ticker() does so.
    std::vector<std::string>* log = nullptr;
    // The label is taken by value because the coroutine keeps its parameters across waits. A
    // reference to a temporary string would dangle after the first one.
    Routine tick(std::string label) {
        for (;;) {
            log->push_back(label);
            co_await NextFrame{};
        }
    }
    Routine waitOn(RoutineHandle h, std::string label) {
        co_await h;
        log->push_back(label);
    }
    // Once what it waits for ends, starts another routine on that routine's owner.
    Routine restartOn(RoutineHandle h, Ticker& owner) {
        co_await h;
        restarted = owner.startRoutine(owner.tick("restarted"));
    }
    RoutineHandle restarted;
};

// Outlives the world: routines waiting on others still write while it is torn down.
struct SharedLog {
    std::vector<std::string> log;
};

// SharedLog comes first in the base list because bases are built in that order and destroyed in
// reverse, so the log goes after the world.
class RoutineOrderTest : protected SharedLog, public testing_support::WorldTest {
protected:
    Ticker& ticker(const std::string& name) {
        Ticker& t = world.createGameObject(name).addComponent<Ticker>();
        t.log = &log;
        return t;
    }
    // One frame's resumptions.
    std::vector<std::string> frame() {
        // Drops what starting or stopping routines wrote earlier, so the result holds this step
        // alone.
        log.clear();
        world.step();
        return log;
    }
};

}  // namespace

TEST_F(RoutineOrderTest, StoppingSomeObjectsRoutinesLeavesTheOthersResumingInStartOrder) {
    std::vector<Ticker*> tickers;
    for (int k = 0; k < 6; ++k) tickers.push_back(&ticker("t" + std::to_string(k)));
    // Started interleaved: each object's two routines are apart in the start order.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 6; ++k)
            tickers[k]->startRoutine(
                tickers[k]->tick(std::to_string(k) + (round == 0 ? "a" : "b")));
    // Six objects with two routines each.
    EXPECT_EQ(world.routines().runningCount(), 12u);

    // Three ways to end an object's routines: stopping them, destroying the object and
    // deactivating it. Each removes two of the twelve, one from each round, so the six left must
    // close up around gaps in both halves.
    tickers[1]->stopAllRoutines();
    world.destroyImmediate(tickers[4]->gameObject());
    tickers[3]->gameObject().setActive(false);
    EXPECT_EQ(world.routines().runningCount(), 6u);
    EXPECT_EQ(frame(), (std::vector<std::string>{"0a", "2a", "5a", "0b", "2b", "5b"}));
    // New routines come after the ones still running, also for an object stopped before.
    tickers[1]->startRoutine(tickers[1]->tick("1c"));
    tickers[0]->stopAllRoutines();
    // The new routine wrote its label when it started, before any frame.
    EXPECT_EQ(log.back(), "1c");
    EXPECT_EQ(frame(), (std::vector<std::string>{"2a", "5a", "2b", "5b", "1c"}));
    // Six were left, one was added and the two of object 0 were stopped.
    EXPECT_EQ(world.routines().runningCount(), 5u);
}

TEST_F(RoutineOrderTest, WaitersOfAStoppedObjectResumeInTheOrderItsRoutinesStarted) {
    Ticker& owner = ticker("owner");
    Ticker& other = ticker("other");
    RoutineHandle first = owner.startRoutine(owner.tick("first"));
    RoutineHandle ticking = other.startRoutine(other.tick("other"));
    RoutineHandle second = owner.startRoutine(owner.tick("second"));
    // Waiters made in the other order than what they wait for.
    Ticker& late = ticker("late");
    late.startRoutine(late.waitOn(second, "waited on second"));
    late.startRoutine(late.waitOn(ticking, "waited on other"));
    late.startRoutine(late.waitOn(first, "waited on first"));
    log.clear();
    owner.stopAllRoutines();
    // Although the waiter on second was registered before the waiter on first, they resume in the
    // start order of the routines they awaited. The waiter on the other object's routine stays
    // asleep.
    EXPECT_EQ(log, (std::vector<std::string>{"waited on first", "waited on second"}));
    EXPECT_TRUE(ticking.running());
}

TEST_F(RoutineOrderTest, ARoutineStartedOnTheOwnerWhileItsRoutinesStopIsStoppedToo) {
    Ticker& owner = ticker("owner");
    Ticker& watcher = ticker("watcher");
    RoutineHandle h = owner.startRoutine(owner.tick("owner"));
    watcher.startRoutine(watcher.restartOn(h, owner));
    // Stopping the owner's routine resumes the watcher inside this call, and the watcher starts a
    // new routine on the same owner. That one has to be stopped as well, or the owner would come
    // out of the call with a routine running.
    owner.stopAllRoutines();
    EXPECT_FALSE(watcher.restarted.running());
    EXPECT_EQ(world.routines().runningCount(), 0u);
    EXPECT_EQ(frame(), std::vector<std::string>{});
}

TEST_F(RoutineOrderTest, AnObjectDestroyedByARoutineDuringThePassNoLongerResumes) {
    struct Destroyer : Component {
        GameObject* victim = nullptr;
        std::vector<std::string>* log = nullptr;
        Routine run() {
            co_await NextFrame{};
            log->push_back("destroyer");
            world().destroyImmediate(*victim);
        }
    };
    Ticker& before = ticker("before");
    before.startRoutine(before.tick("before"));
    auto& destroyer = world.createGameObject("destroyer").addComponent<Destroyer>();
    destroyer.log = &log;
    Ticker& victim = ticker("victim");
    destroyer.victim = &victim.gameObject();
    // Start order puts the destroyer just ahead of the victim, so the victim is removed while its
    // own resumption in the same pass is still due.
    destroyer.startRoutine(destroyer.run());
    victim.startRoutine(victim.tick("victim"));
    Ticker& after = ticker("after");
    after.startRoutine(after.tick("after"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"before", "destroyer", "after"}));
    // The destroyer had a single wait and has finished, so it is missing here too.
    EXPECT_EQ(frame(), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(world.routines().runningCount(), 2u);
}

TEST_F(RoutineOrderTest, ManyObjectsGoingOneByOneLeaveTheRestInOrder) {
    std::vector<Ticker*> tickers;
    for (int k = 0; k < 200; ++k) {
        tickers.push_back(&ticker(std::to_string(k)));
        tickers.back()->startRoutine(tickers.back()->tick(std::to_string(k)));
    }
    std::vector<std::string> kept;
    for (int k = 0; k < 200; ++k) {
        if (k % 3 == 0)
            kept.push_back(std::to_string(k));
        else
            world.destroyImmediate(tickers[k]->gameObject());
        // Objects kept so far plus those not yet visited. At k = 4, 0 and 3 are kept and 195 are
        // still to come, which makes 197, or 200 less the three destroyed.
        EXPECT_EQ(world.routines().runningCount(), kept.size() + (199 - k)) << k;
    }
    EXPECT_EQ(frame(), kept);
}
