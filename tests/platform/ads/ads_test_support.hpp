#pragma once

#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace ads_test {

// Builds a scene from its JSON text (the networks are registered by type name).
inline void loadScene(platform::World& world, const std::string& json) {
    platform::registerComponentTypes();
    std::vector<std::string> errors;
    auto scene = platform::SceneDescription::parse(json, "ads_test.json", errors);
    ASSERT_TRUE(scene.has_value());
    ASSERT_TRUE(errors.empty()) << errors.front();
    world.sceneManager().load(*scene);
}

// Every captured log line that mentions text.
inline std::vector<std::string> linesWith(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& e : platform::Debug::captured())
        if (e.text.find(text) != std::string::npos) out.push_back(e.text);
    return out;
}

}  // namespace ads_test
