/*
 * Places the scene's world-space labels on the screen and paints them as text into ImGui's
 * background list. The work has two halves: place picks the labels worth drawing and works out
 * each one's point, depth and line height in pixels; drawLabel then parses the text into lines of
 * runs, measures them and lays the block out round its anchor. Points stay y up until drawLabel
 * flips them for ImGui. Nothing is kept between frames.
 */
#include "platform/window/label_renderer.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/ui/text_anchor.hpp"
#include "platform/ui/world_space_label.hpp"
#include "platform/window/imgui_draw.hpp"

namespace platform {
namespace {

// Sums the runs at this size without wrapping. drawLabel steps from run to run by the same
// measure; if the two differed, centred and right-aligned lines would drift.
float lineWidth(ImFont& font, float size, const RichText::Line& line) {
    float width = 0.0f;
    for (const RichText::Run& run : line)
        width += font.CalcTextSizeA(size, FLT_MAX, 0.0f, run.text.c_str(),
                                    run.text.c_str() + run.text.size())
                     .x;
    return width;
}

void drawLabel(ImDrawList& list, const LabelRenderer::Placed& placed, float screenHeight) {
    const WorldSpaceLabel& label = *placed.label;
    const std::vector<RichText::Line> lines =
        RichText::parse(label.text(), label.color(), label.richText(), label.tabSize());
    ImFont& font = *ImGui::GetFont();
    const float size = placed.lineHeight;
    std::vector<float> widths;
    widths.reserve(lines.size());
    float blockWidth = 0.0f;
    for (const RichText::Line& line : lines) {
        widths.push_back(lineWidth(font, size, line));
        blockWidth = std::max(blockWidth, widths.back());
    }
    const float advance = size * label.lineSpacing();
    // The last line adds its own height, not a full advance: three lines of size 20 at spacing 1.5
    // make 20 + 2 * 30 = 80.
    const float blockHeight = size + advance * static_cast<float>(lines.size() - 1);

    // The anchor is the point of the block that sits on the object.
    const Vector2 anchor = textAnchorPoint(label.anchor());
    const float left = placed.point.x - blockWidth * anchor.x;
    // On a screen 600 high, a point at y 200 with a block of 80 and anchor.y 0.5 gives 600 - (200
    // - 40 + 80) = 360, so the block spans 360 to 440 about the flipped point, 400.
    const float top = screenHeight - (placed.point.y - blockHeight * anchor.y + blockHeight);
    const float boldShift = std::max(1.0f, std::round(size / 16.0f));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = left;
        if (label.alignment() == TextAlignment::Center) x += (blockWidth - widths[i]) * 0.5f;
        if (label.alignment() == TextAlignment::Right) x += blockWidth - widths[i];
        const float y = top + advance * static_cast<float>(i);
        for (const RichText::Run& run : lines[i]) {
            const char* begin = run.text.c_str();
            const char* end = begin + run.text.size();
            const ImU32 color = toImGui(run.color);
            list.AddText(&font, size, ImVec2(x, y), color, begin, end);
            // Bold is the same text again, shifted right. The shift is not added to x, in step
            // with lineWidth.
            if (run.bold) list.AddText(&font, size, ImVec2(x + boldShift, y), color, begin, end);
            x += font.CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
        }
    }
}

}  // namespace

std::vector<LabelRenderer::Placed> LabelRenderer::place(const World& world,
                                                        const Vector2& screenSize) {
    std::vector<Placed> out;
    const Camera* camera = Camera::main(world);
    if (!camera || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return out;
    for (const WorldSpaceLabel* label : world.findObjectsOfType<WorldSpaceLabel>()) {
        if (!label->enabled() || label->text().empty()) continue;
        // Labels face the viewer, so their depth offset runs along the view.
        const Vector3 position =
            label->transform().position() + camera->transform().forward() * label->offsetZ();
        const auto screen = CameraProjection::worldToScreen(*camera, position, screenSize);
        if (!screen || screen->z > camera->farClipPlane()) continue;
        const int fontSize = label->fontSize() > 0 ? label->fontSize() : kFontOwnSize;
        // With no font size of its own, a label of characterSize 1 gets lines of 1 * 13 * 0.1 =
        // 1.3 scene units.
        const float units =
            label->characterSize() * static_cast<float>(fontSize) * kUnitsPerFontSize;
        // Very near labels would cover the screen many times over; a few screens is enough.
        const float line =
            std::min(units * CameraProjection::pixelsPerUnit(*camera, screen->z, screenSize),
                     4.0f * screenSize.y);
        // The negated test also leaves out a height that is NaN.
        if (!(line >= kSmallestLine)) continue;
        out.push_back({label, {screen->x, screen->y}, screen->z, line});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    return out;
}

void LabelRenderer::draw(const World& world, const Vector2& screenSize) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const Placed& placed : place(world, screenSize)) drawLabel(list, placed, screenSize.y);
}

}  // namespace platform
