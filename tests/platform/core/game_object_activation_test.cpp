/*
 * Checks how hiding and showing objects reaches their components and those of the objects below
 * them. Each test builds its own World after class-wide state is reset, hangs counting components
 * on its objects, and compares what they saw or report with what is expected. The first test
 * counts callbacks in a fixed family of three objects. The second makes 400 seeded random changes
 * and after each one compares the reported state with a fresh walk up the parents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/random.hpp"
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
    // One disable so far, from the child's own flag; the counts below must not grow from the
    // parent's change.
    ASSERT_EQ(hiddenLog.disables, 1);

    parent.setActive(false);
    EXPECT_EQ(parentLog.disables, 1);
    EXPECT_EQ(childLog.disables, 1);
    EXPECT_EQ(hiddenLog.disables, 1) << "already inactive on its own";

    parent.setActive(true);
    // Two, because adding the component to an active object already enabled it once.
    EXPECT_EQ(parentLog.enables, 2);
    EXPECT_EQ(childLog.enables, 2);
    EXPECT_EQ(hiddenLog.enables, 1) << "its own flag keeps it hidden";
}

// activeInHierarchy and each component's isActiveAndEnabled are kept rather than walked:
// after any mix of hiding, showing, moving objects between parents (or to the top) and
// switching components, they are what the walk up the parents says.
TEST_F(GameObjectActivationTest, ActiveInHierarchyFollowsHidingShowingAndNewParents) {
    World world;
    std::vector<GameObject*> objects;
    std::vector<EnableLog*> components;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(&world.createGameObject("O" + std::to_string(i)));
        components.push_back(&objects.back()->addComponent<EnableLog>());
    }
    const auto walked = [](const GameObject& o) {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) return false;
        return true;
    };
    // A fixed seed gives the same sequence of changes each run, so a failing step number can be
    // reproduced.
    Random::initState(7);
    for (int step = 0; step < 400; ++step) {
        GameObject& o = *objects[static_cast<std::size_t>(Random::range(0, 8))];
        // Values 0 to 3: toggle the object, reparent it, move it to the top, or toggle its
        // component.
        const int what = Random::range(0, 4);
        if (what == 0) {
            o.setActive(!o.activeSelf());
        } else if (what == 3) {
            EnableLog& c = *o.getComponent<EnableLog>();
            c.setEnabled(!c.enabled());
        } else if (what == 1) {
            // A parent, or none; a cycle is refused by setParent.
            const int p = Random::range(-1, 8);
            // -1 stands for no parent; 0 to 7 may also pick the object itself or one below it.
            o.transform().setParent(p < 0 ? nullptr : &objects[static_cast<std::size_t>(p)]->transform());
        } else {
            o.transform().setParent(nullptr);
        }
        for (const GameObject* each : objects)
            ASSERT_EQ(each->activeInHierarchy(), walked(*each))
                << each->name() << " after step " << step;
        for (const EnableLog* c : components) {
            ASSERT_EQ(c->isActiveAndEnabled(), c->enabled() && walked(c->gameObject()))
                << c->gameObject().name() << " after step " << step;
        }
    }
    // A component added under a hidden parent starts inactive, and wakes with its object.
    objects[0]->transform().setParent(nullptr);
    objects[0]->setActive(false);
    // No cycle can arise here, since objects[0] was just moved to the top and so has no parent.
    objects[1]->transform().setParent(&objects[0]->transform());
    objects[1]->setActive(true);
    EnableLog& late = objects[1]->addComponent<EnableLog>();
    EXPECT_FALSE(late.isActiveAndEnabled());
    objects[0]->setActive(true);
    EXPECT_TRUE(late.isActiveAndEnabled());
}

}  // namespace
}  // namespace platform
