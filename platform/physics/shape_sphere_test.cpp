/*
 * Decides whether a sphere, standing or swept, overlaps or misses a shape, and answers only when
 * the margin of certainty allows it. coreOf reduces the shape to a point, segment or box plus a
 * margin, so both tests become a distance from the sphere's centre, or from its path, to that
 * core. The work is done in the shape's local frame, where the core is centred on the origin.
 */
#include "platform/physics/shape_sphere_test.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_conversions.hpp"

namespace platform {

namespace {

// Closer calls than this go to Bullet, whose tests carry their own tolerances.
constexpr float kCertain = 1e-3f;

// Projects p onto the segment and clamps to its ends; a segment too short to divide by counts as
// the point a.
btVector3 closestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const float length2 = ab.dot(ab);
    if (length2 < kParallel) return a;
    return a + ab * std::clamp((p - a).dot(ab) / length2, 0.0f, 1.0f);
}

// The squared distance between segments p1-q1 and p2-q2.
float segmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                       const btVector3& q2) {
    const btVector3 d1 = q1 - p1;
    const btVector3 d2 = q2 - p2;
    const btVector3 r = p1 - p2;
    const float a = d1.dot(d1);
    const float e = d2.dot(d2);
    const float f = d2.dot(r);
    float s = 0.0f;
    float t = 0.0f;
    if (a < kParallel && e < kParallel) return r.dot(r);
    // The first segment is a point, so s stays 0 and p1 is projected onto the second.
    if (a < kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = d1.dot(r);
        if (e < kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = d1.dot(d2);
            const float denom = a * e - b * b;
            // The closest point between the endless lines, clamped to the first segment. For
            // parallel lines denom vanishes and s starts from 0, which the steps below correct if
            // t leaves its range.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be found again for that
            // end; keeping the old s could overstate the distance.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// A shape as Bullet's tests see it: a core (a point, a segment or a box) grown by a margin.
struct Core {
    enum Kind { Point, Segment, Box, Other } kind = Other;
    btVector3 half{0.0f, 0.0f, 0.0f};  // the segment's half (along its axis) or the box's
    float margin = 0.0f;
};

// An unrecognised type keeps the kind Other, which neither test claims to be certain about.
Core coreOf(const btCollisionShape& shape) {
    Core core;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            core.kind = Core::Point;
            core.margin = static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            core.kind = Core::Segment;
            core.half[capsule.getUpAxis()] = capsule.getHalfHeight();
            core.margin = capsule.getRadius();
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            core.kind = Core::Box;
            // Core and margin together restore the box's full size: the margin must not be counted
            // in both.
            core.half = box.getHalfExtentsWithoutMargin();
            core.margin = box.getMargin();
            break;
        }
        default:
            break;
    }
    return core;
}

// Zero for a point inside. With half sizes of 1, the point (4, 5, 0) is 3 and 4 outside, so the
// distance is 5.
float distanceToBox(const btVector3& p, const btVector3& half) {
    btVector3 outside;
    for (int i = 0; i < 3; ++i) outside[i] = std::max(std::fabs(p[i]) - half[i], 0.0f);
    return outside.length();
}

// Clips the stretch 0 to 1 of the segment by each axis in turn. Unlike a ray test that looks for
// an entry, it also returns true when the segment starts inside or merely touches.
bool segmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& half) {
    const btVector3 way = to - from;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(way[i]) < kParallel) {
            if (std::fabs(from[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - from[i]) / way[i];
        float t2 = (half[i] - from[i]) / way[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

// Measures the gap between the two surfaces, negative when they overlap. For a sphere shape of
// radius 1 and a tested radius of 0.5, a centre 1.6 away gives 0.1 and Clear, 1.4 gives -0.1 and
// Overlap, and 1.5005 is within kCertain, so Unsure.
SphereContact sphereAgainstShape(const btCollisionShape& shape, const btTransform& pose,
                                 const btVector3& center, float radius) {
    const Core core = coreOf(shape);
    const btVector3 p = pose.invXform(center);
    float distance = 0.0f;  // from the centre to the core
    switch (core.kind) {
        case Core::Point:
            distance = p.length();
            break;
        case Core::Segment:
            distance = (p - closestOnSegment(p, -core.half, core.half)).length();
            break;
        case Core::Box:
            distance = distanceToBox(p, core.half);
            break;
        case Core::Other:
            return SphereContact::Unsure;
    }
    const float gap = distance - (radius + core.margin);
    if (gap > kCertain) return SphereContact::Clear;
    // A centre on the core leaves Bullet to find a depth: its answer is its own.
    if (gap < -kCertain && distance > kCertain) return SphereContact::Overlap;
    return SphereContact::Unsure;
}

// False means only that a miss is not certain, so the caller must not take it as a hit.
bool sweepStaysClear(const btCollisionShape& shape, const btTransform& pose,
                     const btVector3& from, const btVector3& to, float radius) {
    const Core core = coreOf(shape);
    const btVector3 a = pose.invXform(from);
    const btVector3 b = pose.invXform(to);
    // Including kCertain turns near misses into false.
    const float reach = radius + core.margin + kCertain;
    switch (core.kind) {
        case Core::Point:
            return (closestOnSegment(btVector3(0.0f, 0.0f, 0.0f), a, b)).length2() > reach * reach;
        case Core::Segment:
            return segmentDistance2(a, b, -core.half, core.half) > reach * reach;
        // The grown box keeps square corners, so a path passing just off a corner may be reported
        // as not clear; the error is only ever on that side.
        case Core::Box:
            // The box grown by the whole reach holds every point the sweep could touch.
            return !segmentMeetsBox(a, b, core.half + btVector3(reach, reach, reach));
        case Core::Other:
            break;
    }
    return false;
}

}  // namespace platform
