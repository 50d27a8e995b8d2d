#pragma once

#include <vector>

#include "platform/core/vector3.hpp"

namespace platform {

// The walkable surface as plain triangles (three indices each), with each triangle's area.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

}  // namespace platform
