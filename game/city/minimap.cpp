/*
 * Redraws the city map from nothing on each lateUpdate. The followed object's position, the
 * camera's heading and the radius feed toMap, which turns world points on the ground into the
 * Shape's unit square. Street, blocks and markers all pass through it, so they turn and scale
 * together. Markers beyond the rim are pulled back by ontoRim and become arrows. World yaws grow
 * clockwise while arrow angles grow counter-clockwise, so signs flip wherever one becomes the
 * other.
 */
#include "game/city/minimap.hpp"

#include <algorithm>
#include <cmath>

#include "game/city/city_scenery.hpp"
#include "game/city/minimap_marker.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/shape.hpp"

namespace game {

using platform::Color;
using platform::Shape;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr Color kOutside{0.24f, 0.32f, 0.22f, 1.0f};
constexpr Color kStreet{0.78f, 0.78f, 0.74f, 1.0f};
constexpr Color kBuilt{0.42f, 0.4f, 0.46f, 1.0f};
constexpr Color kSquare{0.36f, 0.6f, 0.3f, 1.0f};
constexpr Color kFrame{0.08f, 0.1f, 0.14f, 1.0f};
constexpr Color kFollower{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kOutline{0.05f, 0.05f, 0.08f, 1.0f};

// A yaw in degrees from a direction on the ground: 0 along +z, 90 along +x.
float yawOf(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * platform::Mathf::Rad2Deg;
}

// A triangle pointing along `angle` (degrees, counter-clockwise from the map's up).
Shape::Polygon arrow(const Vector2& at, float angle, float size, const Color& color) {
    // Cosine and sine measure from the map's right, hence the added 90: angle 0 gives along = (0,
    // 1), up, and angle 90 gives (-1, 0), left.
    const float a = (90.0f + angle) * platform::Mathf::Deg2Rad;
    const Vector2 along{std::cos(a), std::sin(a)};
    const Vector2 across{-along.y, along.x};
    const Vector2 tip{at.x + along.x * size, at.y + along.y * size};
    // The tip is one size ahead and the base 0.6 behind, so an arrow of size 0.07 is 0.112 long
    // and 0.098 wide.
    const Vector2 back{at.x - along.x * size * 0.6f, at.y - along.y * size * 0.6f};
    return {{tip, {back.x + across.x * size * 0.7f, back.y + across.y * size * 0.7f},
             {back.x - across.x * size * 0.7f, back.y - across.y * size * 0.7f}},
            color};
}

Shape::Polygon quad(const Vector3& centre, float heading, float radius, const Vector3& middle,
                    float half, const Color& color) {
    Shape::Polygon p{{}, color};
    // The corners go round the square in order, so neighbours in the list are joined by its sides;
    // another order would make the outline cross itself.
    for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}})
        p.points.push_back(Minimap::toMap(
            centre, heading, radius, middle + Vector3{corner.x * half, 0.0f, corner.y * half}));
    return p;
}

}  // namespace

Vector2 Minimap::toMap(const Vector3& centre, float headingDegrees, float radius,
                       const Vector3& point) {
    // Splits the offset from the centre into a part along the heading and a part to its right.
    // With heading 90, radius 45 and a point 45 metres along +x, ahead is 45 and right is 0, which
    // gives (0.5, 1), the middle of the top edge. Height plays no part.
    const float h = headingDegrees * platform::Mathf::Deg2Rad;
    const float fx = std::sin(h), fz = std::cos(h);
    const float dx = point.x - centre.x, dz = point.z - centre.z;
    const float ahead = dx * fx + dz * fz;
    const float right = dx * fz - dz * fx;
    // The lower bound keeps a radius of zero from dividing by zero.
    const float scale = Half / std::max(radius, 1e-3f);
    return {0.5f + right * scale, 0.5f + ahead * scale};
}

bool Minimap::ontoRim(Vector2& point) {
    // The larger of the two offsets is measured, so the rim is a square, and both are scaled alike
    // to keep the direction. For (1.4, 0.8) the offsets are 0.9 and 0.3, the limit is 0.45, and
    // the point moves to (0.95, 0.65).
    const float limit = Half - RimInset;
    const float x = point.x - 0.5f, y = point.y - 0.5f;
    const float reach = std::max(std::abs(x), std::abs(y));
    if (reach <= limit) return false;
    point = {0.5f + x * limit / reach, 0.5f + y * limit / reach};
    return true;
}

void Minimap::start() {
    shape_ = gameObject().getComponent<Shape>();
    if (!shape_) shape_ = &gameObject().addComponent<Shape>();
    // Blocks and streets near the border run past the unit square, so the drawing has to be
    // clipped to it.
    shape_->setClip(true);
    shape_->setSquare(true);
    const auto cities = world().findObjectsOfType<CityScenery>();
    if (!cities.empty()) city_ = cities.front();
}

platform::GameObject* Minimap::followed() const {
    // List order is priority: an earlier active object wins over a later one. Unset entries are
    // skipped, and with none active the map stays empty.
    for (const auto& o : follow)
        if (o && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// The way the camera looks, so that walking "into the screen" goes up the map.
float Minimap::heading() const {
    if (const platform::Camera* camera = platform::Camera::main(world())) {
        const Vector3 look = Vector3::projectOnPlane(camera->transform().forward(), Vector3::up());
        // A camera looking straight down leaves almost nothing on the ground plane, so no yaw can
        // be taken from it and +z is up instead.
        if (look.sqrMagnitude() > 1e-6f) return yawOf(look);
    }
    return 0.0f;
}

void Minimap::lateUpdate() {
    if (!shape_) return;
    shape_->clear();
    const platform::GameObject* centreObject = followed();
    if (!centreObject) return;
    const Vector3 centre = centreObject->transform().position();
    const float h = heading();
    shape_->add(Shape::box({0, 0}, {1, 1}, kOutside));
    if (city_) {
        const float e = CityScenery::edge();
        // The city is centred on the world's origin. One quad in the street colour covers it, and
        // what the blocks leave uncovered shows as streets.
        shape_->add(quad(centre, h, radius, {0, 0, 0}, e, kStreet));
        // The turned map's corners lie about 1.41 radii from the middle, so 1.5 covers any
        // heading. The added pitch allows for testing a block's middle while its near side may
        // already be in view.
        const float reach = radius * 1.5f + CityScenery::Pitch;
        for (int column = 0; column < CityScenery::BlocksPerSide; ++column)
            for (int row = 0; row < CityScenery::BlocksPerSide; ++row) {
                const Vector3 middle = CityScenery::blockCentre(column, row);
                if (std::abs(middle.x - centre.x) > reach || std::abs(middle.z - centre.z) > reach)
                    continue;
                shape_->add(quad(centre, h, radius, middle, CityScenery::BlockSize * 0.5f,
                                 city_->built(column, row) ? kBuilt : kSquare));
            }
    }
    for (const MinimapMarker* marker : world().findObjectsOfType<MinimapMarker>()) {
        if (!marker->shown()) continue;
        Vector2 at = toMap(centre, h, radius, marker->transform().position());
        if (ontoRim(at)) {
            // x is negated to get a counter-clockwise angle: a marker at the middle of the right
            // rim gives -90, an arrow pointing right.
            const float angle =
                std::atan2(-(at.x - 0.5f), at.y - 0.5f) * platform::Mathf::Rad2Deg;
            shape_->add(arrow(at, angle, 0.075f, kOutline));
            shape_->add(arrow(at, angle, 0.055f, marker->color));
        } else {
            shape_->add(Shape::disc(at, 0.05f, kOutline));
            shape_->add(Shape::disc(at, 0.038f, marker->color));
        }
    }
    // With the camera at yaw 0 and the follower facing +x, yaw 90, this is -90 and the arrow
    // points right.
    const float facing = h - yawOf(centreObject->transform().forward());
    shape_->add(arrow({0.5f, 0.5f}, facing, 0.07f, kOutline));
    shape_->add(arrow({0.5f, 0.5f}, facing, 0.05f, kFollower));
    constexpr float line = 0.02f;
    shape_->add(Shape::box({0, 0}, {1, line}, kFrame));
    shape_->add(Shape::box({0, 1 - line}, {1, 1}, kFrame));
    shape_->add(Shape::box({0, 0}, {line, 1}, kFrame));
    shape_->add(Shape::box({1 - line, 0}, {1, 1}, kFrame));
}

void Minimap::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.references(settings, "follow", follow);
    reader.readInRange(settings, "radius", radius, 5.0, 500.0);
}

}  // namespace game
