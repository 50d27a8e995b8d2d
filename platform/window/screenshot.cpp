/*
 * Reads single pixels of a picture held in memory and writes the whole of it as a PNG through
 * stb_image_write.
 */
#include "platform/window/screenshot.hpp"

#include <stb_image_write.h>

#include "platform/core/debug.hpp"

namespace platform {

Color Screenshot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Widened before multiplying, so a large picture does not overflow int. With width 10, column
    // 3 of row 2 starts at byte 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

bool Screenshot::savePng(const std::string& path) const {
    if (empty()) {
        Debug::logError("Screenshot " + path + ": nothing was drawn");
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Debug::logError("Screenshot " + path + ": the file could not be written");
        return false;
    }
    return true;
}

}  // namespace platform
