/*
 * Checks operations that a component registers under a name and that callByName runs, with or
 * without a JSON argument. The return value tells whether the name was known.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/class_wide.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

using namespace platform;

namespace {

class Menu : public Component {
public:
    int level = 0;
    int plainCalls = 0;
    Menu() {
        registerOperation("LevelNumber", [this](const nlohmann::json& n) {
            // Whatever is not an integer, null included, gives -1, so a call without an argument
            // can be told from one that passes a level.
            level = n.is_number_integer() ? n.get<int>() : -1;
        });
        registerOperation("Play", [this] { ++plainCalls; });
    }
};

}  // namespace

TEST(ComponentOperation, BoundArgumentReachesTheOperationAndPlainOperationsIgnoreIt) {
    resetClassWideState();
    World world;
    auto& menu = world.createGameObject("Menu").addComponent<Menu>();
    EXPECT_TRUE(menu.callByName("LevelNumber", nlohmann::json(4)));
    EXPECT_EQ(menu.level, 4);
    // Without an argument (a call by name after a delay) the operation sees null.
    EXPECT_TRUE(menu.callByName("LevelNumber"));
    EXPECT_EQ(menu.level, -1);
    EXPECT_TRUE(menu.callByName("Play", nlohmann::json("Gameplay")));
    // The operation takes no parameter, so the argument is dropped and the call still succeeds.
    EXPECT_EQ(menu.plainCalls, 1);
    EXPECT_FALSE(menu.callByName("Missing", nlohmann::json(1)));
}
