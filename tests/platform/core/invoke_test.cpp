/*
 * Checks delayed and repeating calls of named operations: when they run, how they are cancelled
 * and in what order calls due together are made. Components register operations that write down a
 * time or a name, and the tests step the world in frames of 0.1 s and compare those records. The
 * second half uses many targets writing to one log, which makes the order across components
 * visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class Invoked : public Component {
public:
    std::vector<double> successAt;
    Invoked() {
        registerOperation("Success", [this] { successAt.push_back(time().time); });
    }
};

class InvokeTest : public testing_support::WorldTest {
protected:
    // With this step ten frames are one second, and the delays in the tests fall on whole frames.
    InvokeTest() { world.setFrameStep(0.1f); }
    Invoked& target = world.createGameObject("target").addComponent<Invoked>();
};

}  // namespace

TEST_F(InvokeTest, OnceAfterADelay) {
    target.invoke("Success", 0.5f);
    EXPECT_TRUE(target.isInvoking("Success"));
    world.runFrames(10);
    ASSERT_EQ(target.successAt.size(), 1u);
    EXPECT_NEAR(target.successAt[0], 0.5, 1e-6);
    EXPECT_FALSE(target.isInvoking("Success"));
}

TEST_F(InvokeTest, RepeatingAtItsRate) {
    target.invokeRepeating("Success", 0.2f, 0.3f);
    world.runFrames(10);
    // The fourth call would be due at 1.1 s, after the ten frames have ended.
    ASSERT_EQ(target.successAt.size(), 3u);  // 0.2, 0.5, 0.8
    EXPECT_NEAR(target.successAt[2], 0.8, 1e-6);
}

TEST_F(InvokeTest, CancelledCallsNeverRun) {
    target.invokeRepeating("Success", 0.2f, 0.3f);
    // Three frames reach 0.3 s, so only the call at 0.2 s has run before the cancel.
    world.runFrames(3);
    target.cancelInvoke("Success");
    world.runFrames(10);
    EXPECT_EQ(target.successAt.size(), 1u);
    target.invoke("Success", 0.1f);
    // Without a name, all pending calls of the component are cancelled.
    target.cancelInvoke();
    world.runFrames(3);
    EXPECT_EQ(target.successAt.size(), 1u);
}

TEST_F(InvokeTest, UnknownNameIsLoggedAndCallsOfADestroyedComponentAreDropped) {
    target.invoke("Missing", 0.1f);
    EXPECT_TRUE(Debug::contains("Trying to Invoke method: target.Missing couldn't be called."));
    target.invoke("Success", 0.3f);
    // The call is still pending when its object is destroyed, and the frames below go past its due
    // time of 0.3 s.
    world.destroy(target.gameObject());
    world.runFrames(5);  // must not touch the freed component
    EXPECT_EQ(world.find("target"), nullptr);
}

TEST_F(InvokeTest, CallByNameRunsAtOnce) {
    // No frame is stepped here, so the operation must have run inside callByName itself.
    EXPECT_TRUE(target.callByName("Success"));
    EXPECT_FALSE(target.callByName("Nothing"));
    EXPECT_EQ(target.successAt.size(), 1u);
}

namespace {

// Calls of many targets into one log.
class Logged : public Component {
public:
    std::vector<std::string>* log = nullptr;
    Component* victim = nullptr;  // whose calls the "Cancel" operation cancels
    Logged() {
        registerOperation("Hello", [this] { log->push_back(gameObject().name()); });
        registerOperation("Bye", [this] { log->push_back(gameObject().name() + " bye"); });
        registerOperation("Cancel", [this] {
            log->push_back(gameObject().name() + " cancels");
            victim->cancelInvoke();
        });
    }
};

class InvokeOrderTest : public testing_support::WorldTest {
protected:
    InvokeOrderTest() { world.setFrameStep(0.1f); }
    Logged& target(const std::string& name) {
        Logged& t = world.createGameObject(name).addComponent<Logged>();
        // The operations write through this pointer, so it must be set before any of them runs.
        t.log = &log;
        return t;
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(InvokeOrderTest, CancellingOneTargetAmongManyLeavesTheOthersInScheduleOrder) {
    std::vector<Logged*> targets;
    for (int k = 0; k < 5; ++k) targets.push_back(&target("t" + std::to_string(k)));
    // Scheduled from t4 down to t0, against the order of creation, so the expected log can only
    // come from the order of scheduling.
    for (int k = 4; k >= 0; --k) targets[k]->invokeRepeating("Hello", 0.1f, 0.1f);
    for (Logged* t : targets) t->invoke("Bye", 0.1f);
    targets[2]->cancelInvoke();
    targets[3]->cancelInvoke("Bye");
    world.destroy(targets[0]->gameObject());
    EXPECT_FALSE(targets[2]->isInvoking("Hello"));
    EXPECT_TRUE(targets[3]->isInvoking("Hello"));
    EXPECT_FALSE(targets[3]->isInvoking("Bye"));
    world.step();  // the destroyed object goes at the frame's end
    // All calls are due at the same moment: first the repeating ones from t4 down, then the "Bye"
    // calls from t0 up. t2 has lost both and t3 only its "Bye", while t0 still runs because its
    // destruction waits for the end of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"t4", "t3", "t1", "t0", "t0 bye", "t1 bye", "t4 bye"}));
    log.clear();
    world.step();
    // The single "Bye" calls are used up and t0 is gone, which leaves the three repeating calls in
    // their old order.
    EXPECT_EQ(log, (std::vector<std::string>{"t4", "t3", "t1"}));
    // Scheduled again after a cancel: it comes after the calls already there.
    targets[2]->invokeRepeating("Hello", 0.0f, 0.1f);
    log.clear();
    world.step();
    EXPECT_EQ(log, (std::vector<std::string>{"t4", "t3", "t1", "t2"}));
}

TEST_F(InvokeOrderTest, ACallMayCancelTheCallsOfAnotherTargetDueInTheSamePass) {
    Logged& canceller = target("canceller");
    Logged& victim = target("victim");
    Logged& before = target("before");
    // All calls below fall due at 0.1 s, so the victim's are already due when the cancelling
    // operation runs just before them.
    canceller.victim = &victim;
    before.invoke("Hello", 0.1f);
    canceller.invoke("Cancel", 0.1f);
    victim.invoke("Hello", 0.1f);
    victim.invokeRepeating("Bye", 0.1f, 0.1f);
    world.runFrames(3);
    // Neither of the victim's calls is made, in this pass or in the two frames after it, where its
    // repeating call would have shown up again.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "canceller cancels"}));
    EXPECT_FALSE(victim.isInvoking("Bye"));
}
