#pragma once

#include <optional>
#include <string>

#include "apps/folkvale/simulate_options.hpp"

namespace folkvale {

// What `folkvale view` was asked to do: the run, as for simulate, and its window.
struct ViewOptions {
    SimulateOptions run;
    int width = 960;
    int height = 600;
    // Frames to draw before the window closes by itself; 0: until it is closed.
    int frames = 0;
    // Where the last frame drawn is saved as PNG.
    std::optional<std::string> screenshot;
    // How the camera starts: straight above the town ("top") or orbiting it ("orbit"), and
    // how much closer than the whole town in view.
    std::string camera = "top";
    double zoom = 1.0;
    static constexpr double kMostZoom = 50.0;
    // The citizen (by its number) chosen as soon as it is there, its panel open.
    std::optional<int> citizen;
};

}  // namespace folkvale
