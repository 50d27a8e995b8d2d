/*
 * Assembles a ready-to-draw primitive object in the given world.
 */
#include "platform/render/primitive.hpp"

#include "platform/core/world.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace platform {

GameObject& createPrimitive(World& world, PrimitiveType type) {
    GameObject& object = world.createGameObject(primitiveTypeName(type));
    object.addComponent<MeshFilter>().setMesh(Mesh::of(type));
    // Each primitive gets the same material instance, so none is allocated per object.
    object.addComponent<MeshRenderer>().setSharedMaterial(Material::defaultMaterial());
    return object;
}

}  // namespace platform
