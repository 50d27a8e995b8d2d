#pragma once

#include "platform/core/vector3.hpp"

namespace platform {

// A rotation. Euler angles are degrees applied in the engine's order: z, then x, then y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(const Vector3& deg) { return euler(deg.x, deg.y, deg.z); }
    static Quaternion angleAxis(float deg, const Vector3& axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg);
    static float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float angle(const Quaternion& a, const Quaternion& b);
    static Quaternion inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

    Vector3 eulerAngles() const;  // each in [0, 360)
    Quaternion normalized() const;

    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const;
    constexpr bool operator==(const Quaternion& o) const = default;
};

}  // namespace platform
