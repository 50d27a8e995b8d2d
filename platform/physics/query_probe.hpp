#pragma once

// The sphere of one sphere query, made per call so queries on several threads never share
// it. Only the physics sources include this header.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/vector3.hpp"
#include "platform/physics/bullet_conversions.hpp"

namespace platform {

struct QueryProbe {
    // Bullet cannot take a sphere of size zero.
    static constexpr float MinimumRadius = 1e-4f;

    QueryProbe(const Vector3& at, float radius)
        : origin(at), shape(std::max(radius, MinimumRadius)) {
        object.setCollisionShape(&shape);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(at)));
    }
    QueryProbe(const QueryProbe&) = delete;
    QueryProbe& operator=(const QueryProbe&) = delete;

    float radius() const { return shape.getRadius(); }

    Vector3 origin;
    btSphereShape shape;
    btCollisionObject object;
};

}  // namespace platform
