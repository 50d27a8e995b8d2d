/*
 * Turns simple solids into a plain list of triangles, three corners each, gathered in one
 * ModelPart. Each solid works out its points in its own local space, and corner places them and
 * appends them to the part. Flat faces go through flat, which finds the normal and fixes the
 * winding itself; round sides, extrusions and quads call corner directly, so their corner order is
 * written out by hand. The solids return the builder, so calls can be chained, and they only ever
 * append.
 */
#include "platform/render/mesh_builder.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/mathf.hpp"

namespace platform {

// The pivot is only recorded; corners are not shifted by it.
MeshBuilder::MeshBuilder(std::string partName, const Vector3& pivot) {
    part_.name = std::move(partName);
    part_.pivot = pivot;
}

// The one place that appends to the part. The four lists run in parallel, one entry per corner, so
// they must grow together. The normal is turned but not moved, since it is a direction.
void MeshBuilder::corner(const Placement& at, const Vector3& local, const Vector3& normal,
                         Look look) {
    part_.positions.push_back(at.apply(local));
    part_.normals.push_back((at.rotation * normal).normalized());
    part_.colors.push_back(look.color);
    part_.paints.push_back(look.paint);
}

void MeshBuilder::flat(const Placement& at, Vector3 a, Vector3 b, Vector3 c, const Vector3& inside,
                       Look look) {
    Vector3 n = Vector3::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area; one this small has no usable
    // direction, so the triangle is dropped.
    if (n.sqrMagnitude() < 1e-12f) return;
    // A normal pointing back towards `inside` means the corners run the wrong way round. Swapping
    // two of them and negating the normal keeps winding and shading in agreement.
    if (Vector3::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    n = n.normalized();
    corner(at, a, n, look);
    corner(at, b, n, look);
    corner(at, c, n, look);
}

MeshBuilder& MeshBuilder::box(const Vector3& centre, const Vector3& size, Look look, float bevel,
                              const Quaternion& rotation) {
    const Placement at{centre, rotation};
    const std::array<float, 3> h{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    // Stops short of the smallest half size so that the faces keep some area: a 2 by 1 by 4 box
    // has half sizes 1, 0.5 and 2, so its bevel is at most 0.475.
    const float b = std::clamp(bevel, 0.0f, 0.95f * std::min({h[0], h[1], h[2]}));
    // The corner of the face across `axis` at the given signs: on the face itself, drawn in
    // by the bevel along the other two axes.
    auto point = [&](int axis, const std::array<float, 3>& s) {
        std::array<float, 3> p{};
        // For a cube of size 2 with a bevel of 0.2, the all-positive corner of the x face is (1,
        // 0.8, 0.8).
        for (int i = 0; i < 3; ++i) p[i] = s[i] * (i == axis ? h[i] : h[i] - b);
        return Vector3{p[0], p[1], p[2]};
    };
    // Solids are centred on their local origin, and flat compares points before placing them, so
    // the origin serves as the inside point whatever the box's centre.
    const Vector3 inside = Vector3::zero();
    auto face = [&](const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
        flat(at, p0, p1, p2, inside, look);
        flat(at, p0, p2, p3, inside, look);
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            std::array<float, 3> a{}, c{}, d{}, e{};
            // The four corners go round the face in order, as face splits it along p0-p2. The
            // direction may differ between opposite sides because flat corrects it.
            a[axis] = c[axis] = d[axis] = e[axis] = s;
            a[u] = -1, a[v] = -1;
            c[u] = 1, c[v] = -1;
            d[u] = 1, d[v] = 1;
            e[u] = -1, e[v] = 1;
            face(point(axis, a), point(axis, c), point(axis, d), point(axis, e));
        }
    }
    // Without a bevel the six faces already meet, and the pieces below would have no area.
    if (b <= 0.0f) return *this;
    // The cut edges between two faces, and the corner triangles between three.
    for (int a = 0; a < 3; ++a) {
        const int c = (a + 1) % 3;
        const int along = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f})
            for (float sc : {-1.0f, 1.0f}) {
                // Each pair of axes with each pair of signs is one of the 12 edges. lo and hi are
                // its two ends, and the strip joins the border of face `a` to the border of face
                // `c`.
                std::array<float, 3> lo{}, hi{};
                lo[a] = hi[a] = sa;
                lo[c] = hi[c] = sc;
                lo[along] = -1;
                hi[along] = 1;
                face(point(a, lo), point(a, hi), point(c, hi), point(c, lo));
            }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const std::array<float, 3> s{sx, sy, sz};
                // The same signs on the three faces give the three points left round one cut
                // corner.
                flat(at, point(0, s), point(1, s), point(2, s), inside, look);
            }
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(const Vector3& centre, float radius, float height, Look look,
                                   int segments, const Quaternion& rotation) {
    const Placement at{centre, rotation};
    // Fewer than three sides would enclose nothing.
    segments = std::max(3, segments);
    const float top = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The radial direction doubles as the side's normal. Neighbouring segments share it at
        // their common edge, which is what makes the side look round.
        const Vector3 n0{std::cos(a0), 0, std::sin(a0)};
        const Vector3 n1{std::cos(a1), 0, std::sin(a1)};
        const Vector3 b0 = n0 * radius + Vector3{0, -top, 0};
        const Vector3 b1 = n1 * radius + Vector3{0, -top, 0};
        const Vector3 t0 = n0 * radius + Vector3{0, top, 0};
        const Vector3 t1 = n1 * radius + Vector3{0, top, 0};
        // The side is shaded round; the ends are flat.
        corner(at, b0, n0, look), corner(at, t1, n1, look), corner(at, b1, n1, look);
        corner(at, b0, n0, look), corner(at, t0, n0, look), corner(at, t1, n1, look);
        // Each end is a fan round its centre, one triangle per segment.
        flat(at, Vector3{0, top, 0}, t0, t1, Vector3::zero(), look);
        flat(at, Vector3{0, -top, 0}, b0, b1, Vector3::zero(), look);
    }
    return *this;
}

MeshBuilder& MeshBuilder::cone(const Vector3& base, float radius, float height, Look look,
                               int segments, const Quaternion& rotation) {
    const Placement at{base, rotation};
    segments = std::max(3, segments);
    const Vector3 tip{0, height, 0};
    // The inside point has to lie above the base: seen from the origin, which is in the base
    // plane, the base triangles would give a dot product of 0 and no way to tell down from up.
    const Vector3 inside{0, height * 0.25f, 0};
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        const Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // Flat shading gives each side facet its own normal, so there is no need for one at the
        // tip.
        flat(at, p0, p1, tip, inside, look);
        flat(at, Vector3::zero(), p0, p1, inside, look);
    }
    return *this;
}

MeshBuilder& MeshBuilder::sphere(const Vector3& centre, const Vector3& radii, Look look,
                                 int segments, const Quaternion& rotation) {
    const Placement at{centre, rotation};
    segments = std::max(4, segments);
    // Rings run from the bottom pole to the top one. The default 10 segments give 5 rings of 36
    // degrees each.
    const int rings = std::max(2, segments / 2);
    auto point = [&](int ring, int step, Vector3& normal) {
        const float lat = Mathf::PI * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
        const float lon = 2.0f * Mathf::PI * static_cast<float>(step) / static_cast<float>(segments);
        const Vector3 unit{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        // The normal of a stretched sphere leans the other way than its points.
        normal = Vector3{unit.x / std::max(radii.x, 1e-6f), unit.y / std::max(radii.y, 1e-6f),
                         unit.z / std::max(radii.z, 1e-6f)}
                     .normalized();
        // The clamp above guards only the normal's division against a zero radius; the point
        // itself uses the radii as given.
        return Vector3::scale(unit, radii);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 n00, n01, n10, n11;
            const Vector3 p00 = point(r, s, n00);
            const Vector3 p01 = point(r, s + 1, n01);
            const Vector3 p10 = point(r + 1, s, n10);
            const Vector3 p11 = point(r + 1, s + 1, n11);
            // At the poles one edge of the patch shrinks to a point, so the bottom and top rings
            // draw one triangle per step instead of two. The defaults make 80 triangles, or 240
            // corners.
            if (r > 0) corner(at, p00, n00, look), corner(at, p11, n11, look), corner(at, p01, n01, look);
            if (r < rings - 1)
                corner(at, p00, n00, look), corner(at, p10, n10, look), corner(at, p11, n11, look);
        }
    return *this;
}

MeshBuilder& MeshBuilder::extrusion(const std::vector<Vector2>& outline, float depth,
                                    const Vector3& centre, Look look, const Quaternion& rotation) {
    // Too few points to enclose an area: nothing is added.
    if (outline.size() < 3) return *this;
    const Placement at{centre, rotation};
    Vector2 middle{0, 0};
    for (const Vector2& p : outline) middle = middle + p;
    // The average of the points is the hub of both end fans, so an outline with a point hidden
    // from it would give overlapping triangles.
    middle = middle * (1.0f / static_cast<float>(outline.size()));
    const float front = depth * 0.5f;
    const Vector3 towardsFront{0, 0, 1};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        // The remainder joins the last point back to the first.
        const Vector2& b = outline[(i + 1) % outline.size()];
        const Vector3 fa{a.x, a.y, front}, fb{b.x, b.y, front};
        const Vector3 ba{a.x, a.y, -front}, bb{b.x, b.y, -front};
        // The edge turned a quarter clockwise, which is outward only for a counter-clockwise
        // outline: a bottom edge from (0, 0) to (2, 0) gives (0, -1, 0).
        const Vector3 side = Vector3{b.y - a.y, -(b.x - a.x), 0}.normalized();
        corner(at, ba, side, look), corner(at, bb, side, look), corner(at, fb, side, look);
        corner(at, ba, side, look), corner(at, fb, side, look), corner(at, fa, side, look);
        const Vector3 m{middle.x, middle.y, 0};
        corner(at, m + Vector3{0, 0, front}, towardsFront, look);
        corner(at, fa, towardsFront, look), corner(at, fb, towardsFront, look);
        corner(at, m - Vector3{0, 0, front}, -towardsFront, look);
        // The back is seen from behind, so its corners run b before a, the reverse of the front.
        corner(at, bb, -towardsFront, look), corner(at, ba, -towardsFront, look);
    }
    return *this;
}

MeshBuilder& MeshBuilder::quad(const Vector3& a, const Vector3& b, const Vector3& c,
                               const Vector3& d, Look look) {
    const Placement at{Vector3::zero(), Quaternion::identity()};
    // The normal comes from a, b and c alone, so d should lie in their plane. The points are used
    // as given, with no placement.
    const Vector3 n = Vector3::cross(b - a, c - a).normalized();
    corner(at, a, n, look), corner(at, b, n, look), corner(at, c, n, look);
    corner(at, a, n, look), corner(at, c, n, look), corner(at, d, n, look);
    return *this;
}

// The other part's name and pivot are not taken over. It is turned about its own origin before the
// offset is added, and its colour, paint and normal lists must be as long as its positions.
MeshBuilder& MeshBuilder::merge(const ModelPart& other, const Vector3& offset,
                                const Quaternion& rotation) {
    const Placement at{offset, rotation};
    for (std::size_t i = 0; i < other.vertexCount(); ++i)
        corner(at, other.positions[i], other.normals[i], {other.colors[i], other.paints[i]});
    return *this;
}

}  // namespace platform
