#pragma once

namespace platform {

// How the player wants the window: full screen or not, and its size in a window. Class-wide;
// a window front end applies each change when it sees its count move on, and headless runs
// keep it only as settings.
class DisplaySettings {
public:
    static bool fullscreen() { return state().fullscreen; }
    static void setFullscreen(bool on);
    static int width() { return state().width; }
    static int height() { return state().height; }
    // 0 by 0 leaves the size to the program's options. Sizes are kept within 64 to 8192.
    static void setWindowSize(int width, int height);
    // Grows by one with every change.
    static int changes() { return state().changes; }

    static void resetClassWide() { state() = {}; }

private:
    struct State {
        bool fullscreen = false;
        int width = 0;
        int height = 0;
        int changes = 0;
    };
    static State& state();
};

}  // namespace platform
