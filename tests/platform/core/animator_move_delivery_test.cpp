/*
 * Checks which components of an object receive root motion when the world delivers it, and in what
 * order. Mover components write their names to a shared list as they are called, and the fixture's
 * deliver() returns that list for one delivery. The cases cover disabled, newly added and
 * destroyed handlers, and the result reported when nobody handles the motion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "tests/support/world_test.hpp"

namespace platform {
namespace {

// Shared by all Movers in this file, so it has to be emptied before each test and each delivery.
std::vector<std::string> heard;

struct Mover : Component {
    explicit Mover(std::string n) : name(std::move(n)) {}
    void onAnimatorMove() override {
        heard.push_back(name);
        if (!addsOnce) return;
        // Cleared before adding, so that later deliveries do not add yet another component.
        addsOnce = false;
        gameObject().addComponent<Mover>("added");
    }
    std::string name;
    bool addsOnce = false;
};

struct Bystander : Component {
    void update() override {}
};

class AnimatorMoveDeliveryTest : public testing_support::WorldTest {
  protected:
    void SetUp() override { heard.clear(); }
    // Also checks the world's answer whether an enabled handler took the motion.
    std::vector<std::string> deliver(GameObject& o, bool expectHandled = true) {
        heard.clear();
        EXPECT_EQ(world.deliverAnimatorMove(o), expectHandled);
        return heard;
    }
};

TEST_F(AnimatorMoveDeliveryTest, RootMotionGoesToTheEnabledHandlersInComponentOrder) {
    GameObject& o = world.createGameObject("Walker");
    o.addComponent<Mover>("first").addsOnce = true;
    o.addComponent<Bystander>();
    o.addComponent<Mover>("off").setEnabled(false);
    Mover& doomed = o.addComponent<Mover>("doomed");
    o.addComponent<Bystander>();
    o.addComponent<Mover>("last");
    using Names = std::vector<std::string>;

    // One added by a handler during the delivery is handed the same motion.
    EXPECT_EQ(deliver(o), (Names{"first", "doomed", "last", "added"}));
    // Queued for destruction, then gone: never called again.
    world.destroy(doomed);
    // The destroyed component is skipped even before the step that removes it.
    EXPECT_EQ(deliver(o), (Names{"first", "last", "added"}));
    world.step();
    EXPECT_EQ(deliver(o), (Names{"first", "last", "added"}));
    o.addComponent<Mover>("late");
    EXPECT_EQ(deliver(o), (Names{"first", "last", "added", "late"}));
}

TEST_F(AnimatorMoveDeliveryTest, WithoutAnEnabledHandlerTheMotionIsNotHandled) {
    GameObject& none = world.createGameObject("Statue");
    none.addComponent<Bystander>();
    EXPECT_TRUE(deliver(none, false).empty());
    GameObject& off = world.createGameObject("Sleeper");
    // A handler that exists but is disabled counts the same as having none.
    off.addComponent<Mover>("asleep").setEnabled(false);
    EXPECT_TRUE(deliver(off, false).empty());
}

}  // namespace
}  // namespace platform
