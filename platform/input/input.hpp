#pragma once

#include <string_view>

#include "platform/core/vector3.hpp"
#include "platform/input/input_state.hpp"
#include "platform/input/key_code.hpp"

namespace platform {

// The input of the current frame, asked by name as game code does: axes ("Horizontal",
// "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"), virtual buttons ("Jump", "Fire1",
// "Fire2", "Fire3", "Submit", "Cancel"), keys and mouse buttons (0 left, 1 right, 2 middle).
// Down and up are true only during the frame in which the press or release was first seen.
// The InputSystem of the running World feeds it at the start of each frame. A name that is
// not set up reads as 0 or false, with one error in the log.
class Input {
public:
    static float getAxis(std::string_view name);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    static Vector3 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static bool anyKey();

    // The state of a new frame; the previous one becomes the reference for down and up.
    static void beginFrame(InputState state);
    static void clear();

    static void resetClassWide();

private:
    struct State;
    static State& state();
    static bool knownAxis(std::string_view name);
    static bool knownButton(std::string_view name);
};

}  // namespace platform
