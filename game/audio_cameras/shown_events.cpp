/*
 * Polls a panel until it is active and grown, then runs a list of named operations on the
 * components beside it, a single time. A missing panel means waiting on.
 */
#include "game/audio_cameras/shown_events.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"

namespace game {

void ShownEvents::update() {
    if (fired_ || !panel || !panel->activeInHierarchy()) return;
    if (panel->transform().localScale().x < FullSize) return;
    // Set before the calls, so the list is not run again, even when a name finds no component.
    fired_ = true;
    for (const std::string& operation : operations) call(operation);
}

void ShownEvents::call(const std::string& operation) {
    for (const auto& component : gameObject().components()) {
        // Skips itself; the first other component that knows the name takes the call.
        if (component.get() != this && component->hasOperation(operation)) {
            component->callByName(operation);
            return;
        }
    }
    platform::Debug::logError("ShownEvents on \"" + gameObject().name() +
                              "\": no component has an operation \"" + operation + "\"");
}

void ShownEvents::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "panel", panel);
    reader.read(settings, "operations", operations);
}

}  // namespace game
