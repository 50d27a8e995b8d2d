#pragma once

#include "platform/render/primitive_type.hpp"

namespace platform {

class GameObject;
class World;

// A new object named after the shape ("Cube", "Sphere", ...) with a MeshFilter holding the
// shape and a MeshRenderer with the default material. It has no collider: physics adds one
// where a body needs it.
GameObject& createPrimitive(World& world, PrimitiveType type);

}  // namespace platform
