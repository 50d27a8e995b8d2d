#pragma once

#include <optional>

#include "platform/input/input_provider.hpp"
#include "platform/input/input_state.hpp"

namespace platform {

// The window's keyboard and mouse as the engine's input: arrows and WASD give the
// "Horizontal" and "Vertical" axes, space gives "Jump", and every key is also itself.
class WindowInput : public InputProvider {
  public:
    void setKey(KeyCode key, bool down);
    // Screen units with the origin at the bottom-left corner.
    void setMousePosition(const Vector3& position) { state_.mousePosition = position; }
    // 0 left, 1 right, 2 middle.
    void setMouseButton(int button, bool down);
    // Everything released (the window lost the keyboard).
    void releaseAll();

    InputState sample(int frame) override;

    // The engine's key for an SDL key code; none for keys the engine does not name.
    static std::optional<KeyCode> keyFromSdl(int sdlKeycode);

  private:
    bool held(KeyCode key) const { return state_.keys.test(static_cast<std::size_t>(key)); }
    float axis(KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) const;

    InputState state_;
};

}  // namespace platform
