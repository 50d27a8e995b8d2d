// libFuzzer target: a scene or object-template file as the engine reads it, built into a
// World with every component type of the crowd and the game and run for a few frames; or an
// animation controller file (a document with "layers").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crowd/class_wide.hpp"
#include "game/class_wide.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace {

constexpr int kFrames = 3;
constexpr double kFrameStep = 1.0 / 60.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    crowd::resetClassWideState();
    game::resetClassWideState();
    crowd::registerComponentTypes();
    game::registerComponentTypes();
    platform::Debug::echoToConsole(false);
    platform::Debug::setCaptureLimit(200);

    std::string error;
    auto json = platform::parseJson(text, "fuzz.json", error);
    if (!json) return 0;
    if (json->is_object() && json->contains("layers")) {
        (void)platform::AnimatorController::fromJson("fuzz", *json);
        return 0;
    }
    platform::World world;
    world.setFrameStep(kFrameStep);
    if (json->is_object() && json->contains("objects")) {
        std::vector<std::string> errors;
        auto scene = platform::SceneDescription::parse(text, "fuzz.json", errors);
        if (!scene) return 0;
        world.sceneManager().load(*scene);
    } else {
        auto tmpl = platform::ObjectTemplate::fromJson("fuzz", *json);
        world.instantiate(*tmpl);
    }
    for (int i = 0; i < kFrames; ++i) world.step();
    return 0;
}
