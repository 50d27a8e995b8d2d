/*
 * Provides small value types for float vector maths, built largely on one another: distances and
 * normalizing rest on magnitude(), compound operators on the plain ones, and plane projection on
 * project(). Operations return new values and leave their operands alone, apart from the compound
 * assignments and normalize(). Where a length is too small to give a direction, normalized() and
 * project() return zero and angle() returns 0, so they do not divide by almost nothing.
 */
#pragma once

#include <cmath>
#include <string>

#include "platform/core/mathf.hpp"

namespace platform {

// A point or direction in world space (metres), left-handed with y up and z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Exact comparison; use approximately() for tolerance.
    constexpr bool operator==(const Vector3& o) const = default;

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // A vector of length 1e-5 or less becomes exactly zero, so callers can't count on a unit
        // result without checking for it.
        return m > 1e-5f ? *this / m : zero();
    }
    void normalize() { *this = normalized(); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr float dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
        // The order of the operands sets the sign: right cross up gives (0, 0, 1), which is
        // forward, and up cross right gives back.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
        // Clamping t keeps the result between a and b; lerpUnclamped() extrapolates, so t = 2
        // there lands as far beyond b as b is from a.
        return lerpUnclamped(a, b, Mathf::clamp01(t));
    }
    static constexpr Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
    static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returning the target itself avoids overshoot and rounding, so a caller may test for
        // arrival with ==. The zero test matters when maxDelta is negative, where the first test
        // fails and the division below would be by zero. From (0, 0, 0) to (10, 0, 0) with
        // maxDelta 3 the result is (3, 0, 0).
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 project(const Vector3& v, const Vector3& onNormal) {
        float sq = onNormal.sqrMagnitude();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto
        // (2, 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
        return sq < Mathf::Epsilon ? zero() : onNormal * (dot(v, onNormal) / sq);
    }
    static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        // With a zero normal the projection is zero, so v comes back unchanged.
        return v - project(v, planeNormal);
    }
    static Vector3 clampMagnitude(const Vector3& v, float maxLength) {
        // Comparing squares spares the square root for vectors already within the limit.
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    // Unsigned angle in degrees between two directions.
    static float angle(const Vector3& from, const Vector3& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine of nearly parallel vectors just past 1 or -1, where acos
        // would return NaN.
        float c = Mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(c) * Mathf::Rad2Deg;
    }
    // Angle in degrees, signed by the rotation about `axis` that takes `from` to `to`.
    static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        float a = angle(from, to);
        float s = dot(axis, cross(from, to));
        // From forward to right about up, the cross product is (0, 1, 0), so the result is +90;
        // swapping the two gives -90. A zero dot product, as for parallel vectors, keeps the angle
        // positive.
        return s < 0.0f ? -a : a;
    }
    static bool approximately(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
        // The comparison is strict, so a tolerance of 0 rejects even equal vectors.
        return (a - b).sqrMagnitude() < tolerance * tolerance;
    }

    std::string toString() const;
};

inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2& o) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static float distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
};

}  // namespace platform
