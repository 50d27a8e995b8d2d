/*
 * Gives each engine primitive its name and local bounds.
 */
#include "platform/render/mesh.hpp"

namespace platform {

// The part stays empty. A new PrimitiveType needs a case here, or it silently keeps the one-unit
// default size.
Mesh Mesh::of(PrimitiveType type) {
    Mesh mesh;
    mesh.name = primitiveTypeName(type);
    mesh.primitive = type;
    switch (type) {
        case PrimitiveType::Sphere:
        case PrimitiveType::Cube:
            mesh.size = {1.0f, 1.0f, 1.0f};
            break;
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            // Twice as high as wide, so y runs from -1 to 1.
            mesh.size = {1.0f, 2.0f, 1.0f};
            break;
        case PrimitiveType::Plane:
            mesh.size = {10.0f, 0.0f, 10.0f};
            break;
    }
    return mesh;
}

}  // namespace platform
