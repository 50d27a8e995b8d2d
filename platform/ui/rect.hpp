#pragma once

#include "platform/core/vector3.hpp"

namespace platform {

// A rectangle in screen units. Laid-out elements (RectTransform) measure from the bottom-left
// corner with y up; the immediate-mode overlay measures from the top-left with y down.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect& o) const = default;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool contains(const Vector2& p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
    constexpr bool empty() const { return width <= 0.0f || height <= 0.0f; }
    // Some of each is common to both.
    constexpr bool overlaps(const Rect& o) const {
        return !empty() && !o.empty() && x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    // Wholly within o.
    constexpr bool inside(const Rect& o) const {
        return x >= o.x && y >= o.y && xMax() <= o.xMax() && yMax() <= o.yMax();
    }
};

}  // namespace platform
