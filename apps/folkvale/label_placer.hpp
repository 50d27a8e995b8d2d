#pragma once

#include <optional>
#include <vector>

#include "platform/ui/rect.hpp"

namespace folkvale {

// Places text labels near their points so that no two overlap, none covers another label's
// point or a box kept clear (the window's panels), and all stay on the screen (or the map:
// any units with y down will do). Each label
// takes the first free spot round its point, nearest first (above, below, right, left, the
// four corners, then the same farther out), in the order given, so the same labels land in
// the same places every frame.
class LabelPlacer {
  public:
    static constexpr float kGap = 4.0f;  // between a point and its label, at the least

    struct Label {
        float x = 0.0f;  // the point labelled
        float y = 0.0f;
        float width = 0.0f;  // the text's size
        float height = 0.0f;
        // Kept between the point and the label (round a marker drawn there), and between
        // the rings of spots farther out.
        float gap = kGap;
    };

    static constexpr int kRings = 6;     // how far out a label may go, in steps of its size

    // Where each label goes; none when every spot within reach is taken.
    static std::vector<std::optional<platform::Rect>> place(const std::vector<Label>& labels,
                                                       const std::vector<platform::Rect>& keepClear,
                                                       const platform::Rect& screen);
};

}  // namespace folkvale
