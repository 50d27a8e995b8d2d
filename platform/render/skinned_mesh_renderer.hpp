#pragma once

#include <string>

#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"

namespace platform {

// Draws an animated model (a rooster, a person) whose mesh follows the skeleton; the mesh
// is a model mesh known by name. Settings: {"mesh": "Rooster", "size": [0.6, 0.8, 0.9],
// "material": "Pakistan"}.
class SkinnedMeshRenderer : public Renderer {
public:
    const Mesh& sharedMesh() const { return mesh_; }
    void setSharedMesh(Mesh mesh) { mesh_ = std::move(mesh); }

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    Mesh mesh_;
};

}  // namespace platform
