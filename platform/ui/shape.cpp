/*
 * Builds the polygons of stars, sectors, discs and boxes, and fits their unit square into an
 * element's rectangle. The round figures list their centre first and then the rim, because a
 * polygon is filled as a fan from its first point. deserialize turns a named figure into one white
 * polygon, which replaces those already there.
 */
#include "platform/ui/shape.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/mathf.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform {
namespace {

Vector2 onCircle(const Vector2& centre, float radius, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    return {centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius};
}

enum class Figure { None, Star, Disc, Sector };

std::optional<Figure> figureFromName(std::string_view name) {
    if (name == "none") return Figure::None;
    if (name == "star") return Figure::Star;
    if (name == "disc") return Figure::Disc;
    if (name == "sector") return Figure::Sector;
    return std::nullopt;
}

}  // namespace

// Rim points alternate between outer and inner, starting with a tip straight up at 90 degrees.
// Five tips make 10 corners 36 degrees apart; the loop runs one further, so an eleventh point
// repeats the first and closes the outline.
Shape::Polygon Shape::star(const Vector2& centre, float outer, float inner, int tips,
                           const Color& color) {
    Polygon p{{centre}, color};
    const int corners = std::max(3, tips) * 2;
    for (int i = 0; i <= corners; ++i)
        p.points.push_back(onCircle(centre, i % 2 == 0 ? outer : inner,
                                    90.0f + 360.0f * static_cast<float>(i) / corners));
    return p;
}

Shape::Polygon Shape::sector(const Vector2& centre, float radius, float fromDegrees,
                             float toDegrees, const Color& color) {
    Polygon p{{centre}, color};
    // Steps of 6 degrees or less, and at least two: a quarter turn takes 15 steps and 16 rim
    // points. The absolute difference lets an angle range run backwards too.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(toDegrees - fromDegrees) / 6.0f)));
    for (int i = 0; i <= steps; ++i)
        p.points.push_back(onCircle(
            centre, radius, fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / steps));
    return p;
}

Shape::Polygon Shape::disc(const Vector2& centre, float radius, const Color& color) {
    return sector(centre, radius, 0.0f, 360.0f, color);
}

// A box is convex, so its fan can start at a corner and needs no centre point.
Shape::Polygon Shape::box(const Vector2& min, const Vector2& max, const Color& color) {
    return {{min, {max.x, min.y}, max, {min.x, max.y}}, color};
}

Rect Shape::area(const Rect& rect) const {
    if (!square_) return rect;
    // A rectangle 200 by 100 at the origin gives a side of 100, placed at x 50, y 0.
    const float side = std::min(rect.width, rect.height);
    const Vector2 c = rect.center();
    return {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
}

void Shape::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Graphic::deserialize(settings, reader);
    reader.read(settings, "clip", clip_);
    reader.read(settings, "square", square_);
    // If this stays None, polygons_ is left as it was.
    Figure figure = Figure::None;
    int tips = 5;
    float radius = 0.5f;
    float from = 0.0f;
    float to = 360.0f;
    reader.readNamed(settings, "figure", figure, figureFromName);
    reader.readInRange(settings, "tips", tips, 3, 64);
    // About the middle of the unit square, a radius of 0.5 just touches its edges.
    reader.readInRange(settings, "radius", radius, 0.0, 0.5);
    reader.readInRange(settings, "fromAngle", from, -720.0, 720.0);
    reader.readInRange(settings, "toAngle", to, -720.0, 720.0);
    const Vector2 middle{0.5f, 0.5f};
    if (figure == Figure::Star) polygons_ = {star(middle, radius, radius * 0.4f, tips, Color::white())};
    if (figure == Figure::Disc) polygons_ = {disc(middle, radius, Color::white())};
    if (figure == Figure::Sector) polygons_ = {sector(middle, radius, from, to, Color::white())};
}

}  // namespace platform
