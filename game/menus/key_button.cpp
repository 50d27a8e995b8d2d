/*
 * Turns a key press into a click on the Button of the same object; key holds nothing, and update
 * does nothing, until a key name has been read.
 */
#include "game/menus/key_button.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/scene_reader.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"

namespace game {

void KeyButton::update() {
    if (!key || !platform::Input::getKeyDown(*key)) return;
    if (auto* button = getComponent<platform::Button>()) button->click();
}

void KeyButton::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    platform::KeyCode code{};
    if (reader.readNamed(settings, "key", code, platform::keyCodeFromName)) key = code;
}

}  // namespace game
