#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/input/key_code.hpp"

namespace game {

// A keyboard key for the on-screen button of its own object: the key going down presses the
// button, so the key does exactly what the button does and only while it can be pressed
// (shown and interactable). Settings: {"key": "Space"}.
class KeyButton : public platform::Component {
  public:
    std::optional<platform::KeyCode> key;

    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;
};

}  // namespace game
