#pragma once

#include <bitset>
#include <map>
#include <set>
#include <string>

#include "platform/core/vector3.hpp"
#include "platform/input/key_code.hpp"

namespace platform {

// What the input devices report at one moment: axis values, held virtual buttons, held
// keys, the mouse position (screen units, bottom-left origin) and held mouse buttons.
struct InputState {
    static constexpr int kMouseButtons = 3;

    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> buttons;
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keys;
    Vector3 mousePosition;
    std::bitset<kMouseButtons> mouseButtons;
};

}  // namespace platform
