/*
 * Keeps a sphere's radius finite and not below zero, and builds the Bullet sphere from it.
 * Changing the radius calls shapeChanged().
 */
#include "platform/physics/sphere_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_reader.hpp"
#include "platform/physics/bullet_conversions.hpp"

namespace platform {

void SphereCollider::setRadius(float radius) {
    radius = std::isfinite(radius) ? std::max(radius, 0.0f) : radius_;
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void SphereCollider::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Collider::deserialize(settings, reader);
    float value = 0.0f;
    if (readSize(settings, reader, "radius", value)) setRadius(value);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vector3& scale) const {
    // A sphere cannot stretch unevenly, so the largest axis decides: radius 0.5 under scale (1, 3,
    // 2) becomes 1.5.
    const float largest = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(radius_ * largest, MinimumSize));
}

}  // namespace platform
