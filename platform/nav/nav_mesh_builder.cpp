/*
 * Turns boxes into triangles, voxelises them with Recast and packs the resulting polygons into a
 * single-tile Detour mesh. Each Recast stage in build() reads the result of the one before it
 * (heightfield, compact heightfield, regions, contours, polygons, detail), so their order is
 * fixed. Obstacles act twice: as solids in the heightfield, then as footprints cleared from the
 * compact one. The intermediate Recast objects sit in unique_ptrs, so an early return with a null
 * mesh still frees them.
 */
#include "platform/nav/nav_mesh_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.hpp"
#include "platform/core/input_limits.hpp"

namespace platform {

// Defined here because the header only forward-declares dtNavMesh. Freeing the mesh also frees
// tile data that was handed over with DT_TILE_FREE_DATA.
void DetourNavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast's own complaints reach the engine log.
class RecastLog : public rcContext {
public:
    // The argument switches logging on; with it off, rcContext never calls doLog.
    RecastLog() : rcContext(true) {}

protected:
    // Progress messages are dropped; warnings and errors both come out as engine warnings.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        Debug::logWarning("Navigation mesh: " + std::string(msg, static_cast<std::size_t>(len)));
    }
};

// Recast objects come from Recast's own allocator, so each type needs its matching free function
// rather than delete.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Quads of a box by corner index (bit 0: +x, bit 1: +y, bit 2: +z), each a cycle.
constexpr int BoxFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

struct Point2 {
    float x, z;
};

// Positive when o, a, b turn from +x towards +z, zero when they lie on one line: o (0, 0), a (1,
// 0), b (0, 1) gives 1.
float cross2(const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Footprint of a box seen from above (a convex polygon), for marking the ground it covers.
std::vector<Point2> footprint(const NavMeshBox& box) {
    std::vector<Point2> points;
    for (const Vector3& c : box.corners()) points.push_back({c.x, c.z});
    // The hull walk below needs the points ordered by x, with ties broken by z.
    std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    std::vector<Point2> hull(points.size() * 2);
    std::size_t k = 0;
    // First chain, left to right. Popping on zero as well removes collinear and repeated points;
    // an upright box has each footprint corner twice.
    for (const Point2& p : points) {
        while (k >= 2 && cross2(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Second chain, back from the last point but one. The lower limit keeps it from popping points
    // of the first chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const Point2& p = points[i];
        while (k >= lower && cross2(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The walk ends on the point it began with, so that copy is cut: the eight corners of an
    // upright box leave four points.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

// Adds eight vertices and at most twelve triangles to out, which may already hold other boxes.
void NavMeshBuilder::appendBox(const NavMeshBox& box, Geometry& out) {
    const auto corners = box.corners();
    const Vector3 axes[3] = {box.rotation * Vector3::right(), box.rotation * Vector3::up(),
                             box.rotation * Vector3::forward()};
    // Corner numbers are local to the box; the second box in a Geometry has base 8.
    const int base = static_cast<int>(out.vertices.size() / 3);
    for (const Vector3& c : corners) out.vertices.insert(out.vertices.end(), {c.x, c.y, c.z});
    for (int f = 0; f < 6; ++f) {
        // Faces come in pairs per axis, negative side first: face 3 has axis 3 / 2 = 1 (up) and an
        // odd number, so it is the top.
        const Vector3 outward = axes[f / 2] * (f % 2 == 0 ? -1.0f : 1.0f);
        const int* q = BoxFaces[f];
        for (int t = 0; t < 2; ++t) {
            // Splits the quad as a fan from its first corner: the top face 2, 3, 7, 6 becomes 2,
            // 3, 7 and 2, 7, 6.
            int a = q[0], b = q[1 + t], c = q[2 + t];
            const Vector3& va = corners[static_cast<std::size_t>(a)];
            const Vector3 n = Vector3::cross(corners[static_cast<std::size_t>(b)] - va,
                                             corners[static_cast<std::size_t>(c)] - va);
            if (n.sqrMagnitude() < 1e-12f) continue;  // a flat box has no sides
            // Recast takes a triangle's normal from (b - a) x (c - a); it must point out.
            if (Vector3::dot(n, outward) < 0.0f) std::swap(b, c);
            out.triangles.insert(out.triangles.end(), {base + a, base + b, base + c});
            // Every triangle starts unwalkable; build() raises only those of the ground that are
            // flat enough.
            out.areas.push_back(RC_NULL_AREA);
        }
    }
}

namespace {

// Recast sizes its grids by the geometry's bounds: a source at 1e300 (or not a number, or
// far out by its parents' scale) would ask for more memory than any machine has.
bool withinBounds(const std::vector<float>& vertices) {
    // True for an empty list, so a mesh without obstacles passes.
    return std::all_of(vertices.begin(), vertices.end(), [](float v) {
        return std::isfinite(v) && std::fabs(v) <= 2.0f * InputLimits::kMaxCoordinate;
    });
}

}  // namespace

DetourNavMeshPtr NavMeshBuilder::build() const {
    // The bounds below are started from the first ground vertex, so there must be one.
    if (walkable_.empty()) return nullptr;
    RecastLog log;
    const NavMeshBuildSettings& s = settings_;

    Geometry ground;
    for (const auto& box : walkable_) appendBox(box, ground);
    const int groundTris = static_cast<int>(ground.areas.size());
    // Only triangles whose normal is within agentSlope of straight up become walkable; steep and
    // downward faces keep RC_NULL_AREA.
    rcMarkWalkableTriangles(&log, s.agentSlope, ground.vertices.data(),
                            static_cast<int>(ground.vertices.size() / 3), ground.triangles.data(),
                            groundTris, ground.areas.data());
    Geometry solid;  // obstacles stay RC_NULL_AREA
    for (const auto& box : obstacles_) appendBox(box, solid);
    if (!withinBounds(ground.vertices) || !withinBounds(solid.vertices)) {
        Debug::logError(fmt::format(
            "Navigation mesh: a walkable or obstacle box reaches past {:g} m from the origin "
            "(or is not a number); no mesh is built",
            2.0f * InputLimits::kMaxCoordinate));
        return nullptr;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(ground.vertices.data(), static_cast<int>(ground.vertices.size() / 3), bmin, bmax);
    // Obstacles stretch the grid in height only. Its x and z extent is that of the ground, and
    // whatever reaches beyond is clipped when rasterised.
    for (std::size_t i = 0; i + 2 < solid.vertices.size(); i += 3) {
        bmin[1] = std::min(bmin[1], solid.vertices[i + 1]);
        bmax[1] = std::max(bmax[1], solid.vertices[i + 1]);
    }
    // Voxel tops round up to the next cell; starting the grid just under a cell boundary
    // keeps the lowest ground within a hundredth of a cell of its true height.
    bmin[1] -= s.cellHeight * 0.99f;
    bmax[1] += s.agentHeight + s.cellHeight;

    float cellSize = s.cellSize;
    const float span = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    constexpr float MaxCells = 4096.0f;
    // With the default cell of 1/6 m this starts at about 683 m; ground 1000 m across gets cells
    // of 1000 / 4096 = 0.244 m.
    if (span / cellSize > MaxCells) {
        cellSize = span / MaxCells;
        Debug::logWarning(fmt::format(
            "Navigation mesh: the walkable area is {:.0f} m across; voxels enlarged to {:.3f} m",
            span, cellSize));
    }

    rcConfig cfg{};
    cfg.cs = cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so voxels never grant an agent more than
    // the settings do. The defaults give 20 cells of height, 4 of climb and 3 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast wants areas in cells, not square metres: the default 2 square metres is roughly 72
    // cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    // Six is also the most vertices a Detour polygon can hold.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Needs the final bounds and cell size, so it comes after any enlarging of the voxels.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> heightfield(rcAllocHeightfield());
    if (!heightfield || !rcCreateHeightfield(&log, *heightfield, cfg.width, cfg.height, cfg.bmin,
                                             cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    if (!rcRasterizeTriangles(&log, ground.vertices.data(),
                              static_cast<int>(ground.vertices.size() / 3), ground.triangles.data(),
                              ground.areas.data(), groundTris, *heightfield, cfg.walkableClimb))
        return nullptr;
    // Where two span tops lie within walkableClimb, Recast keeps the higher area value, so the
    // ground wins over a low obstacle here. The footprint pass further down is what clears it.
    if (!solid.areas.empty() &&
        !rcRasterizeTriangles(&log, solid.vertices.data(),
                              static_cast<int>(solid.vertices.size() / 3), solid.triangles.data(),
                              solid.areas.data(), static_cast<int>(solid.areas.size()),
                              *heightfield, cfg.walkableClimb))
        return nullptr;
    // This filter can make spans walkable again, so it runs before the two that only take
    // walkability away.
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *heightfield);
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *heightfield);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *heightfield);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb,
                                               *heightfield, *compact))
        return nullptr;
    // The compact heightfield holds all that later stages need; the voxel spans can be released
    // early.
    heightfield.reset();
    // The ground under an obstacle merges with its bottom face and would count as walkable,
    // and a low box's top could form an island: clear the whole footprint, then erode so
    // agents keep their radius away from it.
    for (const auto& box : obstacles_) {
        // The y of these points is not used: the height range is passed to Recast separately.
        std::vector<float> verts;
        for (const Point2& p : footprint(box)) verts.insert(verts.end(), {p.x, 0.0f, p.z});
        // The range comes from the turned corners and is widened by the climb: a 1 m box standing
        // at height 0 clears from -0.4 to 1.4 with the defaults.
        float low = box.center.y, high = box.center.y;
        for (const Vector3& c : box.corners()) {
            low = std::min(low, c.y);
            high = std::max(high, c.y);
        }
        // Nine floats are three points; a box seen edge-on has fewer and covers no area.
        if (verts.size() >= 9)
            rcMarkConvexPolyArea(&log, verts.data(), static_cast<int>(verts.size() / 3),
                                 low - s.agentClimb, high + s.agentClimb, RC_NULL_AREA, *compact);
    }
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *compact)) return nullptr;
    // The watershed split in rcBuildRegions reads this field. Its border size is 0 because a
    // single tile has no neighbours to join.
    if (!rcBuildDistanceField(&log, *compact)) return nullptr;
    if (!rcBuildRegions(&log, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&log, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
    // Detail heights are sampled from the compact heightfield, which therefore has to live until
    // here.
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&log, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return nullptr;
    // Not an error to Recast: ground narrower than twice the agent radius erodes away entirely.
    if (polys->npolys == 0) {
        Debug::logWarning("Navigation mesh: the walkable geometry leaves no room for an agent");
        return nullptr;
    }
    // Polygons store 16-bit vertex indices and 0xffff marks an unused one.
    if (polys->nverts >= 0xffff) {
        Debug::logWarning("Navigation mesh: too many vertices for one tile; use larger voxels");
        return nullptr;
    }
    // Area 0 equals RC_NULL_AREA, so this renaming has to wait until the Recast stages are
    // finished.
    for (int i = 0; i < polys->npolys; ++i) {
        // Detour polygons need a flag bit, or the default filter never walks them.
        polys->areas[i] = static_cast<unsigned char>(WalkableArea);
        polys->flags[i] = static_cast<unsigned short>(1u << WalkableArea);
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    // Detour copies everything into this one buffer, so the Recast meshes may go when build()
    // returns.
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Debug::logWarning("Navigation mesh: Detour could not take the polygon mesh");
        return nullptr;
    }
    DetourNavMeshPtr mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds; after a failure it is
    // still ours to free.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Debug::logWarning("Navigation mesh: Detour could not set the mesh up");
        return nullptr;
    }
    return mesh;
}

}  // namespace platform
