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
    ASSERT_EQ(target.successAt.size(), 3u);  // 0.2, 0.5, 0.8
    EXPECT_NEAR(target.successAt[2], 0.8, 1e-6);
}

TEST_F(InvokeTest, CancelledCallsNeverRun) {
    target.invokeRepeating("Success", 0.2f, 0.3f);
    world.runFrames(3);
    target.cancelInvoke("Success");
    world.runFrames(10);
    EXPECT_EQ(target.successAt.size(), 1u);
    target.invoke("Success", 0.1f);
    target.cancelInvoke();
    world.runFrames(3);
    EXPECT_EQ(target.successAt.size(), 1u);
}

TEST_F(InvokeTest, UnknownNameIsLoggedAndCallsOfADestroyedComponentAreDropped) {
    target.invoke("Missing", 0.1f);
    EXPECT_TRUE(Debug::contains("Trying to Invoke method: target.Missing couldn't be called."));
    target.invoke("Success", 0.3f);
    world.destroy(target.gameObject());
    world.runFrames(5);  // must not touch the freed component
    EXPECT_EQ(world.find("target"), nullptr);
}

TEST_F(InvokeTest, CallByNameRunsAtOnce) {
    EXPECT_TRUE(target.callByName("Success"));
    EXPECT_FALSE(target.callByName("Nothing"));
    EXPECT_EQ(target.successAt.size(), 1u);
}
