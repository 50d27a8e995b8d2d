#pragma once

// Exact ray tests against the shapes colliders are made of (Bullet's own ray test is off by
// millimetres on round shapes). Only the physics sources include this header.

#include <btBulletDynamicsCommon.h>

namespace platform {

struct ShapeRayHit {
    float distance = 0.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};  // world space, unit length
};

// Where a ray (origin, unit direction) first enters a sphere, capsule or box shape placed at
// pose, within maxDistance. A ray that starts inside the shape does not hit it; other shape
// types are never hit.
bool raycastShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                  const btVector3& direction, float maxDistance, ShapeRayHit& hit);

}  // namespace platform
