/*
 * Keeps what is held on keyboard, mouse and stick between calls and turns it into the engine's
 * input. The two static lookups translate SDL codes into engine keys, the setters store the
 * changes, and sample builds a fresh InputState from whatever is held at that moment. A key
 * pressed and released between two samples therefore leaves no trace.
 */
#include "platform/window/window_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform {

void WindowInput::setKey(KeyCode key, bool down) {
    // Neither value is a real key, so both are dropped before the key becomes an index.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    state_.keys.set(static_cast<std::size_t>(key), down);
}

void WindowInput::setMouseButton(int button, bool down) {
    // The cast below would turn a negative number into a huge index.
    if (button < 0 || button >= InputState::kMouseButtons) return;
    state_.mouseButtons.set(static_cast<std::size_t>(button), down);
}

void WindowInput::releaseAll() {
    state_.keys.reset();
    state_.mouseButtons.reset();
    // The stick is reset too, or the axes would keep their last deflection. The mouse position
    // stays.
    stickX_ = stickY_ = 0.0f;
}

void WindowInput::setStick(float x, float y) {
    // Inside the dead zone a value counts as zero and outside it is not rescaled: 0.2 gives 0,
    // 0.25 stays 0.25, 1.3 gives 1.
    auto live = [](float v) { return std::abs(v) < StickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); };
    stickX_ = live(x);
    stickY_ = live(y);
}

float WindowInput::axis(KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) const {
    float value = 0.0f;
    // Two keys for one direction count once, and opposite directions cancel to 0.
    if (held(plus) || held(plusAlt)) value += 1.0f;
    if (held(minus) || held(minusAlt)) value -= 1.0f;
    return value;
}

InputState WindowInput::sample(int /*frame*/) {
    InputState out;
    out.keys = state_.keys;
    out.mousePosition = state_.mousePosition;
    out.mouseButtons = state_.mouseButtons;
    out.axes["Horizontal"] = std::clamp(
        axis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A) + stickX_, -1.0f, 1.0f);
    // SDL's y grows downwards, so it is subtracted: a stick pushed up gives -1 and raises the
    // axis. With W held as well, 1 + 1 is clamped to 1.
    out.axes["Vertical"] = std::clamp(
        axis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S) - stickY_, -1.0f, 1.0f);
    if (held(KeyCode::Space)) out.buttons.insert("Jump");
    return out;
}

std::optional<KeyCode> WindowInput::keyFromController(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::K;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::LeftControl;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
        default: return std::nullopt;
    }
}

std::optional<KeyCode> WindowInput::keyFromSdl(int sdlKeycode) {
    // Relies on both enums running in the same order without gaps: SDLK_c is 2 past SDLK_a, so it
    // gives the key 2 past A.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKeycode - SDLK_0));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKeycode - SDLK_F1));
    static constexpr std::array<std::pair<int, KeyCode>, 16> kNamed{{
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_RALT, KeyCode::RightAlt},
    }};
    for (const auto& [sdl, key] : kNamed)
        if (sdl == sdlKeycode) return key;
    return std::nullopt;
}

}  // namespace platform
