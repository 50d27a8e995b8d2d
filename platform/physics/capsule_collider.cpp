/*
 * Holds a capsule's radius, height and axis and builds the matching Bullet capsule. Scene settings
 * and direct calls share one path: deserialize checks each field and hands it to the setter, which
 * stores it and calls shapeChanged if it differs. Fields are handled one by one, so a bad one is
 * reported and keeps its old value while the others still apply.
 */
#include "platform/physics/capsule_collider.hpp"

#include <limits>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/json_types.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/physics/bullet_conversions.hpp"

namespace platform {

void CapsuleCollider::setRadius(float radius) {
    // A non-finite radius is swapped for the current one, so the comparison below returns with
    // nothing changed; a negative one becomes 0.
    radius = std::isfinite(radius) ? std::max(radius, 0.0f) : radius_;
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height = std::isfinite(height) ? std::max(height, 0.0f) : height_;
    if (height == height_) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < AxisX || axis > AxisZ) {
        Debug::logError("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " +
                        std::to_string(axis));
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Collider::deserialize(settings, reader);
    float value = 0.0f;
    if (readSize(settings, reader, "radius", value)) setRadius(value);
    if (readSize(settings, reader, "height", value)) setHeight(value);
    auto it = settings.find("direction");
    if (it == settings.end() || it->is_null()) return;
    // -1 stands for no valid axis: a JSON float such as 1.0, a boolean, a lower-case name and a
    // whole number past int's range all end up with it and reach the error below.
    int axis = -1;
    if (it->is_number_integer()) {
        std::string why;  // a whole number past an int's range is no valid value
        axis = numberAs<int>(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), why)
                  .value_or(-1);
    } else if (it->is_string()) {
        const std::string name = it->get<std::string>();
        if (name == "X") axis = AxisX;
        if (name == "Y") axis = AxisY;
        if (name == "Z") axis = AxisZ;
    }
    if (axis < AxisX || axis > AxisZ)
        reader.error("direction", "must be 0, 1, 2 or \"X\", \"Y\", \"Z\": " + it->dump());
    else
        setDirection(axis);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vector3& scale) const {
    // The radius grows with the larger of the two scales across the axis.
    float across = 1.0f;
    float along = 1.0f;
    switch (direction_) {
        case AxisX:
            across = std::max(scale.y, scale.z);
            along = scale.x;
            break;
        case AxisZ:
            across = std::max(scale.x, scale.y);
            along = scale.z;
            break;
        default:
            across = std::max(scale.x, scale.z);
            along = scale.y;
            break;
    }
    // At scale (1, 2, 3) on the y axis, radius 0.5 and height 2 give across 3 and along 2: radius
    // 1.5 and cylinder 4 - 3 = 1. Height 1 would give -1, cut to 0, which leaves a sphere.
    const float radius = std::max(radius_ * across, MinimumSize);
    // Bullet's capsule height is the cylinder between the caps.
    const float cylinder = std::max(height_ * along - 2.0f * radius, 0.0f);
    switch (direction_) {
        case AxisX:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case AxisZ:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace platform
