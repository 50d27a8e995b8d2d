/*
 * Builds unindexed triangle lists for the primitive shapes: flat quads for the cube and plane, and
 * bands, caps and domes around the y axis for the round ones. The helpers append to one shared
 * geometry through addTriangle, which adds three positions and three normals at a time and so
 * keeps both lists the same length.
 */
#include "platform/window/primitive_geometry.hpp"

#include <cmath>

#include "platform/core/mathf.hpp"

namespace platform {
namespace {

// A slice is 15 degrees. kStacks counts the bands of a whole sphere and is halved for each dome,
// so it must stay even.
constexpr int kSlices = 24;
constexpr int kStacks = 12;

void addTriangle(PrimitiveGeometry& g, const Vector3& a, const Vector3& b, const Vector3& c,
                 const Vector3& na, const Vector3& nb, const Vector3& nc) {
    g.positions.insert(g.positions.end(), {a, b, c});
    g.normals.insert(g.normals.end(), {na, nb, nc});
}

void addQuad(PrimitiveGeometry& g, const Vector3& a, const Vector3& b, const Vector3& c,
             const Vector3& d, const Vector3& n) {
    addTriangle(g, a, b, c, n, n, n);
    addTriangle(g, a, c, d, n, n, n);
}

void addCube(PrimitiveGeometry& g) {
    const float h = 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 n = axes[axis];
        // The other two axes follow in a cycle: for up, u is forward and v is right.
        const Vector3 u = axes[(axis + 1) % 3];
        const Vector3 v = axes[(axis + 2) % 3];
        // Both sides list their corners in the same order, so seen from outside they wind opposite
        // ways. Draw with face culling off and take the light from the normals.
        for (float side : {1.0f, -1.0f}) {
            const Vector3 c = n * (h * side);
            addQuad(g, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h,
                    n * side);
        }
    }
}

// A point on a circle of the given radius around the y axis.
Vector3 ring(float radius, int slice, float y) {
    // Slice 6 is a quarter turn, (0, y, radius), and slice 24 comes back to slice 0 to close the
    // seam.
    const float angle = 2.0f * Mathf::PI * static_cast<float>(slice) / kSlices;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A band of a body of revolution from (radius0, y0) to (radius1, y1), with normals given by
// the direction of each corner from its centre on the axis.
void addBand(PrimitiveGeometry& g, float r0, float y0, float r1, float y1, float c0, float c1) {
    for (int s = 0; s < kSlices; ++s) {
        const Vector3 a = ring(r0, s, y0);
        const Vector3 b = ring(r0, s + 1, y0);
        const Vector3 c = ring(r1, s + 1, y1);
        const Vector3 d = ring(r1, s, y1);
        auto normal = [](const Vector3& p, float centre) {
            Vector3 n = p - Vector3{0.0f, centre, 0.0f};
            // A corner lying on its centre has no direction to normalise, so it takes up.
            return n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up();
        };
        addTriangle(g, a, b, c, normal(a, c0), normal(b, c0), normal(c, c1));
        // At a dome's pole r1 is practically zero, so c and d meet and this triangle has almost no
        // area.
        addTriangle(g, a, c, d, normal(a, c0), normal(c, c1), normal(d, c1));
    }
}

void addCap(PrimitiveGeometry& g, float radius, float y, float side) {
    const Vector3 centre{0.0f, y, 0.0f};
    const Vector3 n = Vector3::up() * side;
    for (int s = 0; s < kSlices; ++s)
        addTriangle(g, centre, ring(radius, s, y), ring(radius, s + 1, y), n, n, n);
}

// Half a sphere of the given radius centred at height centre, towards side (+1 up, -1 down).
void addDome(PrimitiveGeometry& g, float radius, float centre, float side) {
    for (int k = 0; k < kStacks / 2; ++k) {
        // Angles run from 0 at the equator to 90 degrees at the pole. The first band of a dome of
        // radius 0.5 goes from radius 0.5 at height 0 to about 0.483 at 0.129.
        const float a0 = 0.5f * Mathf::PI * static_cast<float>(k) / (kStacks / 2);
        const float a1 = 0.5f * Mathf::PI * static_cast<float>(k + 1) / (kStacks / 2);
        addBand(g, radius * std::cos(a0), centre + side * radius * std::sin(a0),
                radius * std::cos(a1), centre + side * radius * std::sin(a1), centre, centre);
    }
}

// Two units tall with radius 0.5. The sides have level normals and the caps repeat the rim corners
// with vertical ones, which keeps the rim sharp in the light.
void addCylinder(PrimitiveGeometry& g) {
    for (int s = 0; s < kSlices; ++s) {
        const Vector3 a = ring(0.5f, s, -1.0f);
        const Vector3 b = ring(0.5f, s + 1, -1.0f);
        const Vector3 na = Vector3{a.x, 0.0f, a.z}.normalized();
        const Vector3 nb = Vector3{b.x, 0.0f, b.z}.normalized();
        const Vector3 c = ring(0.5f, s + 1, 1.0f);
        const Vector3 d = ring(0.5f, s, 1.0f);
        addTriangle(g, a, b, c, na, nb, nb);
        addTriangle(g, a, c, d, na, nb, na);
    }
    addCap(g, 0.5f, 1.0f, 1.0f);
    addCap(g, 0.5f, -1.0f, -1.0f);
}

void addPlane(PrimitiveGeometry& g) {
    const float h = 5.0f;
    addQuad(g, {-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}, Vector3::up());
}

}  // namespace

PrimitiveGeometry PrimitiveGeometry::of(PrimitiveType type) {
    PrimitiveGeometry g;
    switch (type) {
        case PrimitiveType::Cube:
            addCube(g);
            break;
        case PrimitiveType::Sphere:
            addDome(g, 0.5f, 0.0f, 1.0f);
            addDome(g, 0.5f, 0.0f, -1.0f);
            break;
        case PrimitiveType::Capsule:
            addDome(g, 0.5f, 0.5f, 1.0f);
            // Each centre is level with its own edge, so the normals of the straight wall come out
            // horizontal and match the domes where they meet. With the domes the capsule spans y
            // from -1 to 1.
            addBand(g, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f);
            addDome(g, 0.5f, -0.5f, -1.0f);
            break;
        case PrimitiveType::Cylinder:
            addCylinder(g);
            break;
        case PrimitiveType::Plane:
            addPlane(g);
            break;
    }
    return g;
}

}  // namespace platform
