#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.hpp"

namespace platform {

// A drawn picture, rows from the top, four bytes (RGBA) a pixel.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x and row y counted from the top-left corner.
    Color pixel(int x, int y) const;
    // Writes a PNG file; a failure is logged with the path and tells false.
    bool savePng(const std::string& path) const;
};

}  // namespace platform
