/*
 * Builds, blends and decomposes rotations held as quaternions. Most builders end in angleAxis or
 * normalized, so they yield unit length, which inverse and the vector product rely on. Degenerate
 * input such as a zero axis falls back to the identity instead of dividing by zero.
 */
#include "platform/core/quaternion.hpp"

#include <cmath>

namespace platform {

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = angleAxis(xDeg, Vector3::right());
    Quaternion qy = angleAxis(yDeg, Vector3::up());
    Quaternion qz = angleAxis(zDeg, Vector3::forward());
    // The rightmost factor acts on a vector first, so this order means z, then x, then y.
    // eulerAngles inverts exactly this product and must change with it.
    return qy * qx * qz;
}

Quaternion Quaternion::angleAxis(float deg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // A quaternion stores the half angle: 90 degrees about up gives sin and cos of 45 degrees, so
    // y and w are both about 0.7071.
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        return fromToRotation(Vector3::forward(), f);
    }
    // f and r are already perpendicular unit vectors, so u needs no normalizing.
    Vector3 u = Vector3::cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is not small, then divides by it to get the
    // others. Always solving for w would divide by almost zero near half turns, where the trace
    // approaches -1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    float d = Vector3::dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite vectors have a zero cross product and so define no axis. Any perpendicular one will
    // do: right x a, or up x a when a itself lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // Adding 1 to the dot product halves the angle without trigonometry. For perpendicular
    // vectors, c has length 1 and w is 1, which normalizes to the 45-degree half angle of a
    // 90-degree turn.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::clamp01(t);
    Quaternion b = bIn;
    float d = dot(a, b);
    // q and -q are the same rotation; flipping the sign here makes the blend take the shorter way
    // round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the weights below would lose
    // precision, so this blends linearly and renormalizes.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, so the result stays within 0 to 180 degrees.
    float d = std::fabs(dot(a, b));
    if (d > 0.999999f) return 0.0f;
    return std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    // The fraction of the arc that maxDeg covers: 30 of 90 degrees gives t = 1/3. The cap at 1
    // stops at the target, and the zero check above avoids the division.
    return slerp(from, to, std::min(1.0f, maxDeg / a));
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // This shortcut for q * v * inverse(q) holds only for unit quaternions.
    Vector3 t = Vector3::cross(q, v) * 2.0f;
    return v + t * w + Vector3::cross(q, t);
}

static float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which has to become 0 to
    // stay inside [0, 360).
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of euler(): q = qy * qx * qz.
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: fold z into y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0.0f;
        if (sinX < 0.0f) ey = -ey;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

}  // namespace platform
