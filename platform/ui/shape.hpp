#pragma once

#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/vector3.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect.hpp"

namespace platform {

// A picture made of filled polygons in the element's own unit square (0 to 1 across, y up):
// stars, flags, a wheel's sectors, a map. Each polygon is filled as a fan from its first
// point, so a convex polygon, or a star or sector whose first point is its centre, fills
// exactly. The graphic's colour tints every polygon (fades work as on any graphic). With
// `clip`, nothing is drawn outside the element's rectangle; with `square`, the unit square is
// the largest square centred in the rectangle (a map, a wheel, a star keep their shape on any
// screen).
class Shape : public Graphic {
public:
    struct Polygon {
        std::vector<Vector2> points;
        Color color = Color::white();
    };

    const std::vector<Polygon>& polygons() const { return polygons_; }
    void setPolygons(std::vector<Polygon> polygons) { polygons_ = std::move(polygons); }
    void add(Polygon polygon) { polygons_.push_back(std::move(polygon)); }
    void clear() { polygons_.clear(); }
    bool clip() const { return clip_; }
    void setClip(bool on) { clip_ = on; }
    bool square() const { return square_; }
    void setSquare(bool on) { square_ = on; }

    // A star of `tips` tips round a centre, its first point the centre.
    static Polygon star(const Vector2& centre, float outer, float inner, int tips,
                        const Color& color);
    // A slice of a disc from one angle to another (degrees, counter-clockwise from +x).
    static Polygon sector(const Vector2& centre, float radius, float fromDegrees,
                          float toDegrees, const Color& color);
    static Polygon disc(const Vector2& centre, float radius, const Color& color);
    static Polygon box(const Vector2& min, const Vector2& max, const Color& color);

    // Where the unit square lies on the screen for an element's rectangle.
    Rect area(const Rect& rect) const;

    // "figure": "star" (with "tips", default 5), "disc", or "sector" (from "fromAngle" to
    // "toAngle", degrees counter-clockwise from the right) fills the square with that figure,
    // of "radius" (default 0.5, the whole square), in white for the graphic's colour to tint.
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    std::vector<Polygon> polygons_;
    bool clip_ = false;
    bool square_ = false;
};

}  // namespace platform
