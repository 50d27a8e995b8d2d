/*
 * Checks how Singleton finds, creates and gives up its one instance, using an otherwise empty
 * component type. Instance() keeps what it found in class-wide state, so the order of calls
 * matters: objects a test wants found must exist before its first call.
 */
#include <gtest/gtest.h>

#include "crowd/population/singleton.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// Passes itself as the template argument, so its class-wide state belongs to this type alone.
class Registry : public crowd::Singleton<Registry> {};

// Resets before and after each test, because the kept instance would otherwise outlive the world
// it belongs to.
class SingletonTest : public testing_support::WorldTest {
protected:
    SingletonTest() { Registry::resetClassWide(); }
    ~SingletonTest() override { Registry::resetClassWide(); }
};

}  // namespace

TEST_F(SingletonTest, CreatesASurvivingInstanceWhenTheSceneHasNone) {
    Registry* r = Registry::Instance(world);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject().name(), "(singleton) Registry");
    EXPECT_TRUE(r->gameObject().persistent());
    EXPECT_TRUE(Debug::contains("[Singleton] An instance of Registry is needed in the scene, so "
                                "'(singleton) Registry' was created with DontDestroyOnLoad."));
    EXPECT_EQ(Registry::Instance(world), r);  // found once, kept
    EXPECT_EQ(world.findObjectsOfType<Registry>().size(), 1u);
}

TEST_F(SingletonTest, UsesTheInstanceAlreadyInTheScene) {
    auto& existing = world.createGameObject("Folkvale").addComponent<Registry>();
    EXPECT_EQ(Registry::Instance(world), &existing);
    EXPECT_TRUE(Debug::contains("[Singleton] Using instance already created: Folkvale"));
}

// Two instances are reported but not fatal: the call still returns the first one.
TEST_F(SingletonTest, TwoInstancesInTheSceneAreReportedExactly) {
    auto& first = world.createGameObject("a").addComponent<Registry>();
    world.createGameObject("b").addComponent<Registry>();
    EXPECT_EQ(Registry::Instance(world), &first);
    EXPECT_TRUE(Debug::contains("[Singleton] Something went really wrong  - there should never be more "
                                "than 1 singleton! Reopening the scene might fix it."));
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedThereIsNoneEvenIfANewOneExists) {
    Registry* r = Registry::Instance(world);
    world.destroy(r->gameObject());
    // The frame lets the destruction take effect before the late instance is added.
    world.step();
    world.createGameObject("late").addComponent<Registry>();
    EXPECT_EQ(Registry::Instance(world), nullptr);
    EXPECT_TRUE(Debug::contains("[Singleton] Instance 'Registry' already destroyed on application quit. "
                                "Won't create again - returning null."));
}
