#pragma once

namespace folkvale {

// A rectangle of the window in ImGui's units: pixels from the top-left corner.
struct ScreenBox {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool empty() const { return width <= 0.0f || height <= 0.0f; }
    float right() const { return left + width; }
    float bottom() const { return top + height; }
    bool overlaps(const ScreenBox& o) const {
        return !empty() && !o.empty() && left < o.right() && o.left < right() && top < o.bottom() &&
               o.top < bottom();
    }
    bool contains(float x, float y) const {
        return x >= left && x <= right() && y >= top && y <= bottom();
    }
    // Wholly inside o.
    bool inside(const ScreenBox& o) const {
        return left >= o.left && top >= o.top && right() <= o.right() && bottom() <= o.bottom();
    }
};

}  // namespace folkvale
