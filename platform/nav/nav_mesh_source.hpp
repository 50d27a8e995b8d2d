#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"
#include "platform/nav/nav_mesh_box.hpp"

namespace platform {

// Marks a box of the scene, centred on its object and turned and scaled with it, as
// walkable ground (its top, where flat enough) or as an obstacle cut out of the mesh.
// Scene settings: "kind" ("walkable" or "obstacle"), "size" ([x, y, z]) and "drawn" (false
// where the scene's own models show what the box stands for; a window draws the others).
class NavMeshSource : public Component {
public:
    enum class Kind { Walkable, Obstacle };

    void awake() override;
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

    Kind kind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size) { size_ = size; }

    bool drawn() const { return drawn_; }
    void setDrawn(bool drawn) { drawn_ = drawn; }

    // The box in world space.
    NavMeshBox box() const;

private:
    Kind kind_ = Kind::Walkable;
    Vector3 size_ = Vector3::one();
    bool drawn_ = true;
};

}  // namespace platform
