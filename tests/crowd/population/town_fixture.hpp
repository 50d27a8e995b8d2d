#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/population_test_support.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/resources.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "support/world_test.hpp"

namespace crowd::test_support {

// Assets of their own for a test: the crowd's animation controllers from the project's
// assets, and a citizen template with a head.
class TownAssets {
public:
    TownAssets() {
        namespace fs = std::filesystem;
        const fs::path animators = platform::Resources::assetsRoot() / "Folkvale" / "Animators";
        fs::create_directories(folder.path() / "Folkvale" / "Animators");
        for (const auto& entry : fs::directory_iterator(animators))
            fs::copy_file(entry.path(),
                          folder.path() / "Folkvale" / "Animators" / entry.path().filename());
        folder.write(
            "templates/Citizen.json",
            R"({"name": "Citizen", "children": [{"name": "Head", "position": [0, 1.6, 0]}]})");
        folder.write("templates/Child.json", R"({"name": "Child"})");
        folder.write("templates/Baker.json", R"({"name": "Baker"})");
        platform::Resources::setAssetsRoot(folder.path());
    }

    testing_support::TempDir folder;
};

// A 40 m x 40 m walkable yard at y = 0 with two anchors, A at (-8, 0, 0) and B at (8, 0, 0),
// and the citizen template as the population's only adult template.
class TownTest : public CrowdTest {
protected:
    TownTest() {
        auto& ground = world.createGameObject("Ground");
        ground.transform().setPosition({0, -0.1f, 0});
        ground.addComponent<platform::NavMeshSource>().setSize({40, 0.2f, 40});
        platform::NavMesh::build(world);
        anchorA = &world.createGameObject("Anchor A");
        anchorA->transform().setPosition({-8, 0, 0});
        anchorB = &world.createGameObject("Anchor B");
        anchorB->transform().setPosition({8, 0, 0});
        CitizenFactory::anchors_Production = {anchorA, anchorB};
        figure = platform::Resources::load<platform::ObjectTemplate>("templates/Citizen");
        CitizenFactory::listaTemplates_Adults_Production = {figure};
    }

    // A citizen made as the factory makes one, at a given place.
    GajoCitizen& spawn(const platform::Vector3& at, Genome parent = nullptr) {
        auto& object = world.instantiate(*figure, at, platform::Quaternion::identity());
        auto& citizen = object.addComponent<GajoCitizen>();
        citizen.init(CitizenFactory::qtGajosSinceBeginning++, std::move(parent));
        CitizenFactory::listaGajos.emplace_back(&citizen);
        return citizen;
    }

    TownAssets assets;
    platform::GameObject* anchorA = nullptr;
    platform::GameObject* anchorB = nullptr;
    std::shared_ptr<const platform::ObjectTemplate> figure;
};

}  // namespace crowd::test_support
