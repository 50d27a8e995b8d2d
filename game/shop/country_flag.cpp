/*
 * Draws national flags as lists of coloured polygons in a unit square whose y axis points up.
 * start() finds the country for the component's button name, has flag() build the polygons and
 * hands them to a Shape on the same object. The helpers make bands, slanted bars, stars and the
 * union flag. Polygons are layered in list order, so backgrounds are pushed first and details
 * after them.
 */
#include "game/shop/country_flag.hpp"

#include <cmath>

#include "game/state/country_table.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_reader.hpp"

namespace game {

using platform::Color;
using platform::Shape;
using platform::Vector2;
using Polygons = std::vector<Shape::Polygon>;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{0.8f, 0.1f, 0.15f, 1};
constexpr Color kGreen{0.0f, 0.52f, 0.25f, 1};
constexpr Color kBlue{0.0f, 0.16f, 0.5f, 1};
constexpr Color kBlack{0.05f, 0.05f, 0.05f, 1};
constexpr Color kGold{1.0f, 0.8f, 0.0f, 1};

// Bands of equal height from the top down, or of equal width from the left.
Polygons rows(std::initializer_list<Color> colors) {
    Polygons out;
    const float n = static_cast<float>(colors.size());
    float i = 0;
    for (const Color& c : colors) {
        // The first colour gets the top band because y grows upwards: with three colours, i = 0
        // spans 2/3 to 1 and i = 2 spans 0 to 1/3.
        out.push_back(Shape::box({0, 1 - (i + 1) / n}, {1, 1 - i / n}, c));
        ++i;
    }
    return out;
}
Polygons columns(std::initializer_list<Color> colors) {
    Polygons out;
    const float n = static_cast<float>(colors.size());
    float i = 0;
    for (const Color& c : colors) {
        // Here the index grows with x, so no flip is needed: the first of three colours spans 0 to
        // 1/3.
        out.push_back(Shape::box({i / n, 0}, {(i + 1) / n, 1}, c));
        ++i;
    }
    return out;
}

// A straight band of some width between two points.
Shape::Polygon bar(Vector2 a, Vector2 b, float width, const Color& c) {
    // The two points must differ, since the normal is divided by their distance.
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The unit normal times half the width; adding it to both ends and taking it away gives the
    // four corners, listed in order round the band.
    const float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
    return {{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
            c};
}

// The crosses of the union flag over a blue field, in a box.
void unionFlag(Polygons& out, Vector2 min, Vector2 max) {
    // Maps fractions of the box to flag coordinates, so the same crosses serve the full UK flag
    // and Australia's corner.
    auto at = [&](float u, float v) {
        return Vector2{min.x + (max.x - min.x) * u, min.y + (max.y - min.y) * v};
    };
    // Bar widths follow the box's height: the white diagonals are 0.2 wide in the full square and
    // 0.1 in a box half as high.
    const float w = max.y - min.y;
    out.push_back(Shape::box(min, max, kBlue));
    // White goes down before red in both layers, and the upright cross after the diagonals, so it
    // covers them where they meet.
    out.push_back(bar(at(0, 0), at(1, 1), w * 0.2f, kWhite));
    out.push_back(bar(at(0, 1), at(1, 0), w * 0.2f, kWhite));
    out.push_back(bar(at(0, 0), at(1, 1), w * 0.07f, kRed));
    out.push_back(bar(at(0, 1), at(1, 0), w * 0.07f, kRed));
    out.push_back(Shape::box(at(0, 0.36f), at(1, 0.64f), kWhite));
    out.push_back(Shape::box(at(0.42f, 0), at(0.58f, 1), kWhite));
    // Red from 0.42 to 0.58 over white from 0.36 to 0.64 leaves a white edge of 0.06 above and
    // below.
    out.push_back(Shape::box(at(0, 0.42f), at(1, 0.58f), kRed));
    out.push_back(Shape::box(at(0.46f, 0), at(0.54f, 1), kRed));
}

Shape::Polygon star(Vector2 at, float size, const Color& c) {
    return Shape::star(at, size, size * 0.4f, 5, c);
}

}  // namespace

// Picks the drawing by the country's button name, not its display name. A button with no branch
// here gives an empty list, so a new country needs a branch of its own.
Polygons CountryFlag::flag(const Country& country) {
    const std::string_view b = country.button;
    Polygons out;
    if (b == "Pakistan") {
        out.push_back(Shape::box({0, 0}, {1, 1}, kGreen));
        out.push_back(Shape::box({0, 0}, {0.25f, 1}, kWhite));
        out.push_back(Shape::disc({0.62f, 0.5f}, 0.24f, kWhite));
        // A smaller green disc, shifted up and to the right, covers part of the white one and
        // leaves a crescent; the star must come after it.
        out.push_back(Shape::disc({0.68f, 0.56f}, 0.21f, kGreen));
        out.push_back(star({0.74f, 0.6f}, 0.08f, kWhite));
    } else if (b == "Indian") {
        out = rows({{1.0f, 0.6f, 0.2f, 1}, kWhite, {0.07f, 0.53f, 0.03f, 1}});
        out.push_back(Shape::disc({0.5f, 0.5f}, 0.12f, {0.0f, 0.0f, 0.5f, 1}));
        // The white disc on the blue one leaves a ring 0.04 wide.
        out.push_back(Shape::disc({0.5f, 0.5f}, 0.08f, kWhite));
    } else if (b == "USA") {
        // Stripes are counted from the bottom. Even ones are red, so 0 and 12, the lowest and the
        // highest, both are, making seven red and six white.
        for (int i = 0; i < 13; ++i)
            out.push_back(Shape::box({0, i / 13.0f}, {1, (i + 1) / 13.0f}, i % 2 ? kWhite : kRed));
        // Starting at 6/13 puts the lower edge on a stripe boundary and covers the left of the top
        // seven stripes.
        out.push_back(Shape::box({0, 6 / 13.0f}, {0.42f, 1}, {0.24f, 0.23f, 0.43f, 1}));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                out.push_back(star({0.06f + i * 0.1f, 0.58f + j * 0.14f}, 0.04f, kWhite));
    } else if (b == "UAE") {
        out = rows({kGreen, kWhite, kBlack});
        // Pushed after the bands, so the red bar covers their left ends.
        out.push_back(Shape::box({0, 0}, {0.26f, 1}, kRed));
    } else if (b == "UK") {
        unionFlag(out, {0, 0}, {1, 1});
    } else if (b == "Australia") {
        out.push_back(Shape::box({0, 0}, {1, 1}, kBlue));
        // The union flag fills the upper left quarter, over the blue field already laid down.
        unionFlag(out, {0, 0.5f}, {0.5f, 1});
        out.push_back(star({0.25f, 0.24f}, 0.12f, kWhite));
        for (Vector2 at : {Vector2{0.75f, 0.8f}, {0.62f, 0.5f}, {0.88f, 0.56f}, {0.75f, 0.18f}})
            out.push_back(star(at, 0.07f, kWhite));
    } else if (b == "China") {
        out.push_back(Shape::box({0, 0}, {1, 1}, {0.87f, 0.16f, 0.06f, 1}));
        out.push_back(star({0.18f, 0.72f}, 0.16f, kGold));
        for (Vector2 at : {Vector2{0.36f, 0.9f}, {0.44f, 0.78f}, {0.44f, 0.62f}, {0.36f, 0.5f}})
            out.push_back(star(at, 0.05f, kGold));
    } else if (b == "Brazil") {
        out.push_back(Shape::box({0, 0}, {1, 1}, {0.0f, 0.6f, 0.23f, 1}));
        // The rhombus is given by its top, right, bottom and left corners, 0.06 in from the sides
        // and 0.08 from the top and bottom.
        out.push_back({{{0.5f, 0.92f}, {0.94f, 0.5f}, {0.5f, 0.08f}, {0.06f, 0.5f}}, kGold});
        out.push_back(Shape::disc({0.5f, 0.5f}, 0.2f, {0.0f, 0.15f, 0.46f, 1}));
    } else if (b == "Germany") {
        out = rows({kBlack, {0.87f, 0.0f, 0.0f, 1}, kGold});
    } else if (b == "Iran") {
        out = rows({{0.14f, 0.62f, 0.25f, 1}, kWhite, {0.85f, 0.0f, 0.0f, 1}});
        out.push_back(Shape::disc({0.5f, 0.5f}, 0.09f, {0.85f, 0.0f, 0.0f, 1}));
    } else if (b == "SouthKorea") {
        out.push_back(Shape::box({0, 0}, {1, 1}, kWhite));
        // The two sectors cover 180 degrees each, -30 to 150 and 150 to 330, and so form a whole
        // disc split along a slanted line.
        out.push_back(Shape::sector({0.5f, 0.5f}, 0.22f, -30.0f, 150.0f, {0.8f, 0.05f, 0.2f, 1}));
        out.push_back(Shape::sector({0.5f, 0.5f}, 0.22f, 150.0f, 330.0f, {0.0f, 0.2f, 0.6f, 1}));
        // Each corner mark is simplified to one block, 0.14 wide and 0.16 high, centred on the
        // listed point.
        for (Vector2 at : {Vector2{0.15f, 0.8f}, {0.85f, 0.8f}, {0.15f, 0.2f}, {0.85f, 0.2f}})
            out.push_back(Shape::box({at.x - 0.07f, at.y - 0.08f}, {at.x + 0.07f, at.y + 0.08f},
                                     kBlack));
    } else if (b == "Egypt") {
        out = rows({{0.8f, 0.07f, 0.17f, 1}, kWhite, kBlack});
        out.push_back(Shape::disc({0.5f, 0.5f}, 0.1f, {0.75f, 0.6f, 0.2f, 1}));
    } else if (b == "France") {
        out = columns({{0.0f, 0.14f, 0.58f, 1}, kWhite, {0.93f, 0.16f, 0.22f, 1}});
    } else if (b == "Italy") {
        out = columns({{0.0f, 0.57f, 0.27f, 1}, kWhite, {0.81f, 0.17f, 0.22f, 1}});
    } else if (b == "Russian") {
        out = rows({kWhite, {0.0f, 0.22f, 0.65f, 1}, {0.84f, 0.17f, 0.12f, 1}});
    }
    return out;
}

// An unknown button name is logged and the object is left as it was, without a Shape being added.
void CountryFlag::start() {
    const Country* c = CountryTable::byButton(country);
    if (!c) {
        platform::Debug::logError("CountryFlag: \"" + country + "\" is no country's button");
        return;
    }
    // A Shape already on the object is reused, so one set up beforehand keeps its place and has
    // its polygons set.
    auto* shape = gameObject().getComponent<Shape>();
    if (!shape) shape = &gameObject().addComponent<Shape>();
    shape->setClip(true);  // the crosses' diagonals reach past the corners
    shape->setPolygons(flag(*c));
}

void CountryFlag::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "country", country);
}

}  // namespace game
