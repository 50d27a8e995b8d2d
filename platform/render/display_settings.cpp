/*
 * Holds one shared set of window settings; its setters count a change only when a stored value
 * differs.
 */
#include "platform/render/display_settings.hpp"

#include <algorithm>

namespace platform {

DisplaySettings::State& DisplaySettings::state() {
    static State s;
    return s;
}

void DisplaySettings::setFullscreen(bool on) {
    if (state().fullscreen == on) return;
    state().fullscreen = on;
    ++state().changes;
}

void DisplaySettings::setWindowSize(int width, int height) {
    // One side at or below zero clears both: 800 by 0 is stored as 0 by 0.
    const bool none = width <= 0 || height <= 0;
    const int w = none ? 0 : std::clamp(width, 64, 8192);
    const int h = none ? 0 : std::clamp(height, 64, 8192);
    // Compared after clamping, so 9000 by 600 over a stored 8192 by 600 counts no change.
    if (state().width == w && state().height == h) return;
    state().width = w;
    state().height = h;
    ++state().changes;
}

}  // namespace platform
