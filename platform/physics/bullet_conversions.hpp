#pragma once

// Conversions between the engine's math types and Bullet's. Only the physics sources
// include this header, so Bullet stays out of every public header.

#include <btBulletDynamicsCommon.h>

#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

// Below this a direction's component, or a length squared, counts as zero in the physics'
// own geometry (rays along an axis, degenerate segments).
inline constexpr float kParallel = 1e-12f;

inline btVector3 toBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace platform
