#pragma once

#include "platform/core/vector3.hpp"

namespace platform {

// A half-line from an origin along a direction of length 1.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
