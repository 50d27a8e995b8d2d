/*
 * Ties six render component classes to the strings that name them in the ComponentRegistry, each
 * string equal to its class name. Nothing is registered until registerRenderTypes() runs, so it
 * has to come before any lookup of these names.
 */
#include "platform/render/render_types.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_pose.hpp"
#include "platform/render/scene_lighting.hpp"
#include "platform/render/skinned_mesh_renderer.hpp"

namespace platform {

void registerRenderTypes() {
    ComponentRegistry::add<MeshFilter>("MeshFilter");
    ComponentRegistry::add<MeshRenderer>("MeshRenderer");
    ComponentRegistry::add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::add<Camera>("Camera");
    ComponentRegistry::add<ModelPose>("ModelPose");
    ComponentRegistry::add<SceneLighting>("SceneLighting");
}

}  // namespace platform
