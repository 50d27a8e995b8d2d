#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_manager.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class World;
}

namespace folkvale {

// Whether the anchors a population places its citizens round stand on a scene's walkable
// mesh. A citizen is placed at a free spot near its anchor or, when none is free, on the
// anchor itself: off the mesh it could never walk, and says so every frame.
class AnchorCheck {
  public:
    // As near as the citizens' own mesh check looks.
    static constexpr float kMeshDistance = 1.0f;

    // Loads the scene (its mesh built, its population manager's settings copied, no frame
    // run); the crowd's class-wide state is fresh before and after.
    explicit AnchorCheck(const platform::SceneDescription& scene);
    ~AnchorCheck();
    AnchorCheck(const AnchorCheck&) = delete;
    AnchorCheck& operator=(const AnchorCheck&) = delete;

    // The population manager's anchors, in order (none without a manager).
    const std::vector<platform::Vector3>& managerAnchors() const { return managerAnchors_; }
    bool onMesh(const platform::Vector3& position) const;
    // "anchor N at (x, y, z) is off the walkable mesh of the scene S ..."
    std::string offMesh(int number, const platform::Vector3& position) const;
    // The first of the manager's anchors off the mesh, as offMesh says it; empty when all are on.
    std::string firstManagerAnchorOffMesh() const;

  private:
    std::string sceneName_;
    std::unique_ptr<platform::World> world_;
    std::vector<platform::Vector3> managerAnchors_;
};

}  // namespace folkvale
