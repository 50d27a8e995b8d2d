#pragma once

#include <array>

#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

// A box in world space: walkable ground or an obstacle cut out of the mesh.
struct NavMeshBox {
    Vector3 center;
    Vector3 size;  // full extents along the box's own axes
    Quaternion rotation;

    std::array<Vector3, 8> corners() const {
        std::array<Vector3, 8> out;
        const Vector3 half = size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                          (i & 4) ? half.z : -half.z};
            out[static_cast<std::size_t>(i)] = center + rotation * local;
        }
        return out;
    }
};

}  // namespace platform
