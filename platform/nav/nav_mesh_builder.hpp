#pragma once

#include <memory>
#include <vector>

#include "platform/nav/nav_mesh_box.hpp"
#include "platform/nav/nav_mesh_build_settings.hpp"

class dtNavMesh;

namespace platform {

struct DetourNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

// Turns walkable boxes minus obstacle boxes into a Detour navigation mesh with Recast.
// Every walkable polygon gets area 0 ("Walkable") and the matching flag bit, so the
// default query filter and area masks see it.
class NavMeshBuilder {
public:
    static constexpr int WalkableArea = 0;

    explicit NavMeshBuilder(const NavMeshBuildSettings& settings) : settings_(settings) {}

    void addWalkable(const NavMeshBox& box) { walkable_.push_back(box); }
    void addObstacle(const NavMeshBox& box) { obstacles_.push_back(box); }
    bool hasWalkableGeometry() const { return !walkable_.empty(); }

    // Null when nothing walkable comes out; the reason goes to the debug log.
    DetourNavMeshPtr build() const;

private:
    struct Geometry {
        std::vector<float> vertices;  // x, y, z
        std::vector<int> triangles;
        std::vector<unsigned char> areas;
    };
    static void appendBox(const NavMeshBox& box, Geometry& out);

    NavMeshBuildSettings settings_;
    std::vector<NavMeshBox> walkable_;
    std::vector<NavMeshBox> obstacles_;
};

}  // namespace platform
