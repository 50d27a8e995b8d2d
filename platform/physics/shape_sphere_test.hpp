#pragma once

// Exact tests of a sphere, standing or swept, against the shapes colliders are made of, for
// the cases that are certain: Bullet's own tests are kept for the rest, so an answer never
// depends on which of the two decided it. Only the physics sources include this header.

#include <btBulletDynamicsCommon.h>

namespace platform {

enum class SphereContact {
    Overlap,  // the sphere certainly overlaps the shape
    Clear,    // the sphere certainly stays clear of it
    Unsure,   // too close to tell, or a shape of another type
};

// A sphere at center against a sphere, capsule or box shape placed at pose.
SphereContact sphereAgainstShape(const btCollisionShape& shape, const btTransform& pose,
                                 const btVector3& center, float radius);

// Whether a sphere swept from one point to another certainly stays clear of the shape.
bool sweepStaysClear(const btCollisionShape& shape, const btTransform& pose,
                     const btVector3& from, const btVector3& to, float radius);

}  // namespace platform
