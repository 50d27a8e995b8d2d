/*
 * Solves for the distance at which a ray enters a shape, with one closed-form solver each for
 * sphere, capsule and box. raycastShape carries the ray into the shape's own frame, picks the
 * solver by shape type and turns the local normal back to world space. The solvers take the
 * direction as unit length; with any other length t would not be a distance. The caller's hit is
 * written only when an entry is found within range.
 */
#include "platform/physics/shape_raycast.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/bullet_conversions.hpp"

namespace platform {

namespace {

// First entry of a ray into a sphere at the local origin; false from inside.
bool raySphere(const btVector3& o, const btVector3& d, float radius, float& t) {
    // The entry is the smaller root of t² + 2bt + c = 0. From o = (0, 0, -5) along +z with radius
    // 1, c is 24, b is -5 and disc is 1, so t is 4.
    const float c = o.dot(o) - radius * radius;
    if (c < 0.0f) return false;
    const float b = o.dot(d);
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// A capsule is the points within radius of the segment from a to b.
bool rayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b,
                float radius, float& t, btVector3& normal) {
    const btVector3 ba = b - a;
    const float baba = ba.dot(ba);
    const auto closestOnSegment = [&](const btVector3& p) {
        if (baba < kParallel) return a;
        const float s = std::clamp((p - a).dot(ba) / baba, 0.0f, 1.0f);
        return a + ba * s;
    };
    if ((o - closestOnSegment(o)).length2() < radius * radius) return false;  // starts inside

    float best = std::numeric_limits<float>::infinity();
    // The round side: the ray against the infinite cylinder, kept between the ends.
    const btVector3 oa = o - a;
    const float bard = ba.dot(d);
    const float baoa = ba.dot(oa);
    // Shrinks to zero as the ray lines up with the axis; the division by qa is then skipped and
    // the ends alone decide.
    const float qa = baba - bard * bard;
    if (baba >= kParallel && qa > kParallel) {
        const float qb = baba * d.dot(oa) - baoa * bard;
        const float qc = baba * oa.dot(oa) - baoa * baoa - radius * radius * baba;
        const float h = qb * qb - qa * qc;
        if (h >= 0.0f) {
            const float tc = (-qb - std::sqrt(h)) / qa;
            const float y = baoa + tc * bard;
            // y is the hit's place along ba scaled by baba, so 0 to baba spans the segment; a hit
            // beyond it belongs to a round end.
            if (tc >= 0.0f && y > 0.0f && y < baba) best = tc;
        }
    }
    // The round ends.
    float ts = 0.0f;
    // The start is outside the whole capsule, so the nearest of the three entries is the first
    // contact.
    if (raySphere(oa, d, radius, ts) && ts < best) best = ts;
    if (raySphere(o - b, d, radius, ts) && ts < best) best = ts;
    if (!std::isfinite(best)) return false;
    t = best;
    const btVector3 p = o + d * t;
    normal = (p - closestOnSegment(p)).normalized();
    return true;
}

// Cuts the ray by the pair of planes of each axis: it is inside the box between the last entry and
// the first exit.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t,
            btVector3& normal) {
    if (std::fabs(o.x()) < half.x() && std::fabs(o.y()) < half.y() && std::fabs(o.z()) < half.z())
        return false;  // starts inside
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The axis entered last gives the face that was hit; on an exact tie the lower axis keeps
        // it.
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    // A negative entry means the box is behind, or the ray leaves from its surface.
    if (axis < 0 || enter < 0.0f) return false;
    t = enter;
    normal = btVector3(0.0f, 0.0f, 0.0f);
    normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

}  // namespace

bool raycastShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                  const btVector3& direction, float maxDistance, ShapeRayHit& hit) {
    // In the shape's frame (rotation and position only: shapes carry their own size).
    const btVector3 o = pose.invXform(origin);
    // The transpose undoes the rotation and keeps the length, so t is also the world distance.
    const btVector3 d = pose.getBasis().transpose() * direction;
    float t = 0.0f;
    btVector3 n;
    bool found = false;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float radius = static_cast<const btSphereShape&>(shape).getRadius();
            found = raySphere(o, d, radius, t);
            if (found) n = (o + d * t).normalized();
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis(0.0f, 0.0f, 0.0f);
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            found = rayCapsule(o, d, -axis, axis, capsule.getRadius(), t, n);
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            found = rayBox(o, d, box.getHalfExtentsWithMargin(), t, n);
            break;
        }
        default:
            break;
    }
    // A hit at exactly maxDistance still counts.
    if (!found || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = pose.getBasis() * n;
    return true;
}

}  // namespace platform
