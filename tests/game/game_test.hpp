#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crowd/class_wide.hpp"
#include "game/class_wide.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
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
        // The game's scenes hold the city's crowd: its types and state too, as the game has.
        game::resetClassWideState();
        crowd::resetClassWideState();
        game::registerComponentTypes();
        crowd::registerComponentTypes();
        platform::Application::setPersistentDataPath(dir.path() / "data");
        platform::Prefs::open(dir.path() / "prefs.sqlite3");
    }
    ~GameTest() override {
        // Objects go while the test's store is still open: their last writes land there.
        std::vector<platform::Ref<platform::GameObject>> roots;
        for (auto* o : world.allObjects())
            if (!o->transform().parent()) roots.emplace_back(*o);
        for (auto& r : roots)
            if (r) world.destroyImmediate(*r);
        game::resetClassWideState();
        crowd::resetClassWideState();
    }

    // Builds a scene from its JSON text, replacing the current one.
    void loadScene(const std::string& json, const std::string& file = "game_test.json") {
        std::vector<std::string> errors;
        auto scene = platform::SceneDescription::parse(json, file, errors);
        ASSERT_TRUE(scene.has_value());
        ASSERT_TRUE(errors.empty()) << errors.front();
        world.sceneManager().load(*scene);
    }

    // Scene files of the test's own, found by name: assets/scenes/<name>.json, in build order.
    void useScenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
        std::filesystem::remove_all(dir.path() / "assets" / "scenes");
        std::string build = "{\"scenes\": [";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            build += (i ? ", \"" : "\"") + scenes[i].first + "\"";
            dir.write("assets/scenes/" + scenes[i].first + ".json", scenes[i].second);
        }
        dir.write("assets/scenes/build.json", build + "]}");
        platform::Resources::setAssetsRoot(dir.path() / "assets");
    }

    // Adds a component whose settings are given before it wakes, as a scene file does.
    template <class T, class Setup>
    T& addConfigured(platform::GameObject& object, Setup setup) {
        world.beginConstruction();
        T& c = object.addComponent<T>();
        setup(c);
        world.endConstruction();
        return c;
    }

    testing_support::TempDir dir;
    platform::World world;
};

}  // namespace game_test
