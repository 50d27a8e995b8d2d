/*
 * Checks how objects and components are looked up in a world, and when destroyed ones stop being
 * found. Each test builds a small set of objects, then deactivates or destroys some and repeats
 * the lookups. Deactivation shows in the lookups at once, while destroyed objects leave when a
 * step runs, so those tests call step or runFrames before looking at their Ref.
 */
#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {
struct Marker : Component {};
struct Other : Component {};
}  // namespace

using LookupTest = testing_support::WorldTest;

TEST_F(LookupTest, ByNameTagAndTypeSeeActiveObjectsInCreationOrder) {
    auto& a = world.createGameObject("a");
    auto& b = world.createGameObject("b");
    auto& c = world.createGameObject("a");
    a.setTag("Player");
    c.setTag("Player");
    a.addComponent<Marker>();
    b.addComponent<Other>();
    c.addComponent<Marker>();
    // Two objects carry the name "a", and the one created first wins.
    EXPECT_EQ(world.find("a"), &a);
    EXPECT_EQ(world.findGameObjectsWithTag("Player"), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(world.findObjectsOfType<Marker>().size(), 2u);
    // With a inactive, the same lookups fall through to c, the next match in creation order.
    a.setActive(false);
    EXPECT_EQ(world.find("a"), &c);
    EXPECT_EQ(world.findWithTag("Player"), &c);
    EXPECT_EQ(world.findObjectsOfType<Marker>(), (std::vector<Marker*>{c.getComponent<Marker>()}));
    EXPECT_EQ(world.findObjectOfType<Other>(), b.getComponent<Other>());
}

TEST_F(LookupTest, ChildrenByNameIndexAndPathAndInactiveParentsHideChildren) {
    auto& root = world.createGameObject("root");
    auto& arm = world.createGameObject("arm");
    auto& hand = world.createGameObject("hand");
    arm.transform().setParent(&root.transform());
    hand.transform().setParent(&arm.transform());
    EXPECT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().getChild(0), &arm.transform());
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(root.transform().getChild(1), nullptr);
    EXPECT_EQ(root.transform().find("arm/hand"), &hand.transform());
    // A plain name is matched against direct children only. The hand is a grandchild of root, so
    // it needs the path "arm/hand".
    EXPECT_EQ(root.transform().find("hand"), nullptr);
    EXPECT_EQ(world.find("root/arm/hand"), &hand);
    EXPECT_EQ(world.find("arm/hand"), nullptr);  // a path starts at a root object
    hand.addComponent<Marker>();
    EXPECT_EQ(root.getComponentInChildren<Marker>(), hand.getComponent<Marker>());
    // The search upwards begins with the object itself, not with its parent.
    EXPECT_EQ(hand.getComponentInParent<Marker>(), hand.getComponent<Marker>());
    // Only the arm's own flag changes. The hand stays active by itself but not in the hierarchy,
    // and that second state is what the lookups go by.
    arm.setActive(false);
    EXPECT_FALSE(hand.activeInHierarchy());
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_EQ(world.find("hand"), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_NE(root.getComponentInChildren<Marker>(true), nullptr);
}

TEST_F(LookupTest, DestroyingAParentDestroysItsChildren) {
    auto& root = world.createGameObject("root");
    auto& child = world.createGameObject("child");
    child.transform().setParent(&root.transform());
    Ref<GameObject> childRef(child);
    world.destroy(root);
    world.step();
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(world.allObjects().empty());
}

TEST_F(LookupTest, DestroyingOneComponentKeepsTheObject) {
    auto& o = world.createGameObject("o");
    Ref<Marker> m(o.addComponent<Marker>());
    world.destroy(*m);
    // The component is already hidden from lookups before the step that empties its Ref.
    EXPECT_EQ(o.getComponent<Marker>(), nullptr);
    world.step();
    EXPECT_FALSE(m);
    EXPECT_NE(world.find("o"), nullptr);
}

TEST_F(LookupTest, DelayedDestroyWaitsItsGameTime) {
    world.setFrameStep(0.1f);
    auto& o = world.createGameObject("o");
    Ref<GameObject> r(o);
    world.destroy(o, 0.35f);
    // Three frames of 0.1 s reach 0.3 s, short of 0.35 s, and the fourth reaches 0.4 s. The delay
    // lies between two frames, so float rounding cannot move the result.
    world.runFrames(3);
    EXPECT_TRUE(r);
    world.runFrames(1);
    EXPECT_FALSE(r);
}
