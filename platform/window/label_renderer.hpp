#pragma once

#include <vector>

#include "platform/core/vector3.hpp"

namespace platform {

class World;
class WorldSpaceLabel;

// Draws the world-space labels of the scene over it: each enabled label of an active object
// in front of the main camera, at the point its object projects to, as large as its size
// seen from there, anchored, aligned and coloured as it says. Nearer labels cover farther
// ones. A label always faces the viewer; offsetZ moves it along the view, away from the
// viewer when positive. Screen units are pixels, origin bottom-left, y up.
class LabelRenderer {
  public:
    // A label's place on the screen this frame.
    struct Placed {
        const WorldSpaceLabel* label;
        Vector2 point;     // where its object, moved by offsetZ, projects to
        float depth;       // in front of the camera
        float lineHeight;  // pixels
    };

    // One line of a label is characterSize times its font size (the font's own size when it
    // has none) times this many scene units high.
    static constexpr float kUnitsPerFontSize = 0.1f;
    static constexpr int kFontOwnSize = 13;
    // Labels whose lines come out smaller than this are too small to read and left out.
    static constexpr float kSmallestLine = 2.0f;

    // The labels to draw, farthest first.
    static std::vector<Placed> place(const World& world, const Vector2& screenSize);

    // Into ImGui's background list; call between ImGui::NewFrame and ImGui::Render, before
    // the interface is drawn.
    static void draw(const World& world, const Vector2& screenSize);
};

}  // namespace platform
