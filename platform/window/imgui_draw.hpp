#pragma once

// The engine's colours and screen rectangles as ImGui's draw lists take them.

#include <imgui.h>

#include "platform/core/color.hpp"
#include "platform/ui/rect.hpp"

namespace platform {

inline ImU32 toImGui(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// A screen rectangle (y up) as ImGui's corners (y down).
inline ImVec2 topLeft(const Rect& r, float screenHeight) { return {r.x, screenHeight - r.yMax()}; }
inline ImVec2 bottomRight(const Rect& r, float screenHeight) { return {r.xMax(), screenHeight - r.y}; }

}  // namespace platform
