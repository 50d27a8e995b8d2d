/*
 * Reads the base renderer's materials first, then the name, size and part of the one mesh it
 * holds.
 */
#include "platform/render/skinned_mesh_renderer.hpp"

#include "platform/core/scene_reader.hpp"

namespace platform {

void SkinnedMeshRenderer::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Renderer::deserialize(settings, reader);
    reader.read(settings, "mesh", mesh_.name);
    reader.read(settings, "size", mesh_.size);
    reader.read(settings, "part", mesh_.part);
}

}  // namespace platform
