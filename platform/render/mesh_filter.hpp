#pragma once

#include "platform/core/component.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

// The shape an object's MeshRenderer draws. Settings: {"mesh": "Cube"} for a primitive, or
// {"mesh": "Fence", "size": [4, 1, 0.2]} for a model mesh.
class MeshFilter : public Component {
public:
    const Mesh& mesh() const { return mesh_; }
    void setMesh(Mesh mesh) { mesh_ = std::move(mesh); }

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    Mesh mesh_;
};

}  // namespace platform
