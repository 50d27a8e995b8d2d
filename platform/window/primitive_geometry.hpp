#pragma once

#include <vector>

#include "platform/core/vector3.hpp"
#include "platform/render/primitive_type.hpp"

namespace platform {

// Triangles of a primitive shape at the engine's own size for it (Mesh::of), with a normal
// for each corner: three vertices a triangle, no index list.
struct PrimitiveGeometry {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;

    static PrimitiveGeometry of(PrimitiveType type);
};

}  // namespace platform
