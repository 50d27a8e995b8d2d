#pragma once

#include <optional>
#include <string>

#include "platform/core/vector3.hpp"
#include "platform/render/primitive_type.hpp"

namespace platform {

// A shape to draw: one of the engine's primitives, or a model mesh known by name. Headless,
// a mesh is its name and the size of its local bounds, centred on the object.
struct Mesh {
    std::string name;
    std::optional<PrimitiveType> primitive;
    Vector3 size = Vector3::one();
    // A piece worn on a part of a posed model above it (a cap on the head): it moves with
    // that part of the nearest ModelPose among its object and the objects above.
    std::string part;

    // The engine's primitives: cube and sphere 1 across, capsule and cylinder 1 across and
    // 2 high, plane 10 by 10 and flat.
    static Mesh of(PrimitiveType type);
};

}  // namespace platform
