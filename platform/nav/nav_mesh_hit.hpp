#pragma once

#include <limits>

#include "platform/core/vector3.hpp"

namespace platform {

// Result of a navigation-mesh query (sampling, closest edge). When nothing was found, hit
// is false and position holds +infinity in every coordinate, so callers can test for it.
struct NavMeshHit {
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    Vector3 position{Infinity, Infinity, Infinity};
    Vector3 normal;
    float distance = Infinity;
    int mask = 0;  // area mask of the polygon found
    bool hit = false;
};

}  // namespace platform
