#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rooster {

// What the `rooster` program was asked to do.
struct PlayOptions {
    bool headless = false;
    // Frames to run; none: until the window is closed (headless: kHeadlessFrames).
    std::optional<int> frames;
    std::string screenshot;  // window only: the last frame as PNG
    int width = 960;
    int height = 600;
    std::optional<std::string> data;  // where progress is saved; default DataFolder::standard()
    std::string scene = "Splash";
    std::uint64_t seed = 1;

    // Ten seconds of game time: the splash has opened the main menu.
    static constexpr int kHeadlessFrames = 600;
    static constexpr int kSmallestSide = 64;
    static constexpr int kLargestSide = 8192;
};

}  // namespace rooster
