/*
 * Checks how hiding and showing a parent object reaches components on its children. EnableLog
 * counts the enable and disable calls, so a missing call and a repeated one both show up.
 */
#include <gtest/gtest.h>

#include "platform/class_wide.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

struct EnableLog : Component {
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

class GameObjectActivationTest : public ::testing::Test {
protected:
    void SetUp() override { resetClassWideState(); }
};

TEST_F(GameObjectActivationTest, HidingAnObjectDisablesItsComponentsAndItsChildrens) {
    World world;
    GameObject& parent = world.createGameObject("Parent");
    GameObject& child = world.createGameObject("Child");
    GameObject& hiddenChild = world.createGameObject("HiddenChild");
    child.transform().setParent(&parent.transform());
    hiddenChild.transform().setParent(&parent.transform());
    auto& parentLog = parent.addComponent<EnableLog>();
    auto& childLog = child.addComponent<EnableLog>();
    auto& hiddenLog = hiddenChild.addComponent<EnableLog>();
    hiddenChild.setActive(false);
    // The child's own flag is now off, which the parent's changes below must respect.
    ASSERT_EQ(hiddenLog.disables, 1);

    parent.setActive(false);
    EXPECT_EQ(parentLog.disables, 1);
    EXPECT_EQ(childLog.disables, 1);
    EXPECT_EQ(hiddenLog.disables, 1) << "already inactive on its own";

    parent.setActive(true);
    // One call came when the component was added, the second when the object was shown again.
    EXPECT_EQ(parentLog.enables, 2);
    EXPECT_EQ(childLog.enables, 2);
    // Showing the parent does not override the child's own flag, so only the first call counts.
    EXPECT_EQ(hiddenLog.enables, 1) << "its own flag keeps it hidden";
}

}  // namespace
}  // namespace platform
