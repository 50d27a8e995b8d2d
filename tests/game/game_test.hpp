#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "support/world_test.hpp"

namespace game_test {

// A fresh game for each test: every class-wide state reset, the saved progress in a store
// of the test's own, a headless World at 60 frames/s.
class GameTest : public ::testing::Test {
protected:
    GameTest() {
        game::resetClassWideState();
        game::registerComponentTypes();
        platform::Prefs::open(dir.path() / "prefs.sqlite3");
    }
    ~GameTest() override { game::resetClassWideState(); }

    // Builds a scene from its JSON text.
    void loadScene(const std::string& json, const std::string& file = "game_test.json") {
        std::vector<std::string> errors;
        auto scene = platform::SceneDescription::parse(json, file, errors);
        ASSERT_TRUE(scene.has_value());
        ASSERT_TRUE(errors.empty()) << errors.front();
        world.sceneManager().load(*scene);
    }

    testing_support::TempDir dir;
    platform::World world;
};

}  // namespace game_test
