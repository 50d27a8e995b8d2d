#pragma once

#include <optional>

#include "platform/input/input_provider.hpp"
#include "platform/input/input_state.hpp"

namespace platform {

// The window's keyboard and mouse as the engine's input: arrows and WASD give the
// "Horizontal" and "Vertical" axes, space gives "Jump", and every key is also itself. A game
// controller's left stick adds to the axes, and its buttons are keys (keyFromController), so
// it plays on the same controls as the keyboard.
class WindowInput : public InputProvider {
  public:
    void setKey(KeyCode key, bool down);
    // A stick's deflection, -1 to 1 (SDL's axes: x to the right, y down); small ones are none.
    void setStick(float x, float y);
    static constexpr float StickDeadZone = 0.25f;
    // Screen units with the origin at the bottom-left corner.
    void setMousePosition(const Vector3& position) { state_.mousePosition = position; }
    // 0 left, 1 right, 2 middle.
    void setMouseButton(int button, bool down);
    // Everything released (the window lost the keyboard).
    void releaseAll();

    InputState sample(int frame) override;

    // The engine's key for an SDL key code; none for keys the engine does not name.
    static std::optional<KeyCode> keyFromSdl(int sdlKeycode);
    // The key a controller button stands for: A jumps (space), X kicks (K), B crouches (left
    // control), Start pauses (escape), the pad's arrows are the arrows.
    static std::optional<KeyCode> keyFromController(int sdlButton);

  private:
    bool held(KeyCode key) const { return state_.keys.test(static_cast<std::size_t>(key)); }
    float axis(KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) const;

    InputState state_;
    float stickX_ = 0.0f;
    float stickY_ = 0.0f;
};

}  // namespace platform
