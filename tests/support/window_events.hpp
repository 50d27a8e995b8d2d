#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/color.hpp"
#include "platform/ui/rect.hpp"

// Events pushed into SDL's queue, as the window would get them, and the pictures' colours.
namespace window_test {

inline bool near(const platform::Color& a, const platform::Color& b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

// The red of the test cubes, under any light.
inline bool reddish(const platform::Color& c) {
    return c.r > 0.3f && c.r > 2.0f * c.g && c.r > 2.0f * c.b;
}

// A left-button event at a point of the window (from its top-left corner).
inline void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

inline void click(int x, int y) {
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
}

// The mouse moved to a point of the window with the left button held.
inline void pushDrag(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = SDL_BUTTON_LMASK;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

inline void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A key pressed and let go.
inline void tapKey(SDL_Keycode key) {
    pushKey(SDL_KEYDOWN, key);
    pushKey(SDL_KEYUP, key);
}

// The centre of a screen rectangle (y up) in window coordinates (y down).
inline int windowX(const platform::Rect& r) { return static_cast<int>(r.center().x); }
inline int windowY(const platform::Rect& r, int screenHeight) {
    return screenHeight - 1 - static_cast<int>(r.center().y);
}

}  // namespace window_test
