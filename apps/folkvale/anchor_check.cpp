/*
 * Loads a scene into a world of its own and asks that world's navigation mesh whether positions
 * can be walked on. The constructor copies the positions of the factory's production anchors right
 * after the load; later checks need only this copy and the world. The crowd's state is class-wide,
 * so it is reset before the load and once more after the world is gone.
 */
#include "apps/folkvale/anchor_check.hpp"

#include <fmt/format.h>

#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace folkvale {

namespace {

// The crowd's class-wide state afresh, on the assets in use.
void freshCrowd() {
    // Read before the reset and set again after it, so the assets folder in use does not depend on
    // what the reset does to it.
    const auto assets = platform::Resources::assetsRoot();
    crowd::resetClassWideState();
    platform::Resources::setAssetsRoot(assets);
}

}  // namespace

AnchorCheck::AnchorCheck(const platform::SceneDescription& scene) : sceneName_(scene.name) {
    freshCrowd();
    crowd::registerComponentTypes();
    world_ = std::make_unique<platform::World>();
    world_->sceneManager().load(scene);
    for (const auto& anchor : crowd::CitizenFactory::anchors_Production)
        if (const platform::GameObject* object = anchor.get())
            managerAnchors_.push_back(object->transform().position());
}

AnchorCheck::~AnchorCheck() {
    // The world goes first, so its objects are destroyed before the class-wide state is reset
    // under them.
    world_.reset();
    freshCrowd();
}

bool AnchorCheck::onMesh(const platform::Vector3& position) const {
    platform::NavMeshHit hit;
    return world_->service<platform::NavMesh>().samplePosition(
        position, kMeshDistance, platform::NavMesh::AllAreas, hit);
}

std::string AnchorCheck::offMesh(int number, const platform::Vector3& position) const {
    return fmt::format(
        "anchor {} at ({:g}, {:g}, {:g}) is off the walkable mesh of the scene \"{}\" (no "
        "walkable point within {:g} m): citizens placed round it would stand where they cannot "
        "walk",
        number, position.x, position.y, position.z, sceneName_, kMeshDistance);
}

std::string AnchorCheck::firstManagerAnchorOffMesh() const {
    // Messages count from 1: if the third anchor, k = 2, is the first one off the mesh, the text
    // names anchor 3.
    for (std::size_t k = 0; k < managerAnchors_.size(); ++k)
        if (!onMesh(managerAnchors_[k]))
            return offMesh(static_cast<int>(k) + 1, managerAnchors_[k]);
    return {};
}

}  // namespace folkvale
