#pragma once

#include <vector>

#include "platform/core/vector3.hpp"

namespace platform {

// A 2D blend of clips over two float parameters (freeform cartesian: gradient-band
// weights, so each motion has full weight at its own position and the blend is linear
// between neighbours; beyond the outermost motions the nearest one plays alone).
struct BlendTree {
    struct Motion {
        int clip = -1;     // index into the controller's clips
        Vector2 position;  // where it sits in parameter space
    };

    int parameterX = -1;  // indices into the controller's parameters
    int parameterY = -1;
    std::vector<Motion> motions;

    // Weights of the motions at (x, y), summing to 1; `out` is resized to motions.size().
    void weights(float x, float y, std::vector<float>& out) const;
};

}  // namespace platform
