/*
 * Reads an object's mesh from scene settings, trying primitive names first and taking any other
 * name as a model mesh.
 */
#include "platform/render/mesh_filter.hpp"

#include "platform/core/scene_reader.hpp"

namespace platform {

void MeshFilter::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    std::string name;
    if (reader.read(settings, "mesh", name)) {
        if (auto type = primitiveTypeFromName(name)) {
            mesh_ = Mesh::of(*type);
        } else {
            mesh_ = Mesh{};
            mesh_.name = name;
        }
    }
    // Read after the mesh is replaced, or the replacement would overwrite both values.
    reader.read(settings, "size", mesh_.size);
    reader.read(settings, "part", mesh_.part);
}

}  // namespace platform
