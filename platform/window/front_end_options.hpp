#pragma once

#include <string>

namespace platform {

// How the window front end runs a world.
struct FrontEndOptions {
    std::string title = "Folkvale";
    int width = 960;
    int height = 600;
    bool visible = true;
    // 0: until the window is closed.
    int frames = 0;
    // Where the last frame is saved as PNG; empty: nowhere.
    std::string screenshot;
    // Full-screen adverts stay up until the viewer closes or skips them; off, they close by
    // themselves as in a headless run (for runs nobody watches).
    bool holdAdverts = true;
    // Plays the world's audio sources through the default sound output.
    bool sound = true;
};

}  // namespace platform
