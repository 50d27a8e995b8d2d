// A town scene with a population manager, two anchors, a walkable ground and one worker
// definition, started the way a scene starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/behaviour/markov_template.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/factory_world.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/population_manager.hpp"
#include "crowd/population/town_fixture.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/render/renderer.hpp"

namespace crowd {
namespace {

using platform::Debug;

// The numbers matter to the tests below: 4 citizens, 2 anchors and 1 worker are what must turn up
// in the factory when no population file is read.
const char* kTownScene = R"({"objects": [
    {"name": "Ground", "position": [0, -0.1, 0],
     "components": [{"type": "NavMeshSource", "kind": "walkable", "size": [40, 0.2, 40]}]},
    {"name": "Anchor A", "position": [-8, 0, 0], "components": [{"type": "MeshRenderer"}]},
    {"name": "Anchor B", "position": [8, 0, 0], "components": [{"type": "MeshRenderer"}]},
    {"name": "Bakery", "position": [0, 0, 10], "components": [{"type": "MeshRenderer"}]},
    {"name": "Population", "components": [{"type": "PopulationManager",
        "quantity": 4, "influenceRadius": 3, "heightAnchors": 2,
        "templatesCitizens": ["templates/Citizen"], "templatesChildren": ["templates/Child"],
        "anchors": ["Anchor A", "Anchor B"], "KeyPointsWorkers": ["Bakery"],
        "workersDB": {"list": [{"type": "One_State", "count": 1, "actor": "templates/Baker",
                                "baseAnchor": "Bakery", "radiusAttraction": 2}]}}]}
]})";

// Differs from the scene where the tests look, with 2 citizens instead of 4 and one anchor at (0,
// 0, -12) instead of two. The result therefore shows which source was used.
const char* kPopulationFile = R"(<?xml version="1.0" encoding="utf-8"?>
<populationDB xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <Population>
    <ActorData Quantos_x003A_="2" AnchorRadius_x003A_="1" AnchorHeight_x003A_="0">
      <Citizens><Adultos_x003A_>templates/Citizen</Adultos_x003A_></Citizens>
      <Children />
      <Position_x003A_><Anchors_x003A_><x>0</x><y>0</y><z>-12</z></Anchors_x003A_></Position_x003A_>
      <Trabalhador_x003A_ />
    </ActorData>
  </Population>
</populationDB>
)";

class StartUpTest : public test_support::CrowdTest {
protected:
    // A failed ASSERT leaves only this helper and not the test that called it.
    void loadTown() {
        std::vector<std::string> errors;
        auto scene = platform::SceneDescription::parse(kTownScene, "town", errors);
        // The message is built only on failure, when errors may still be empty, so front() needs
        // the check. On the next line a failure itself means that there is an entry.
        ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
        ASSERT_TRUE(errors.empty()) << errors.front();
        world.sceneManager().load(*scene);
    }

    // A test that wants a population file writes it into this folder before the scene starts.
    test_support::TownAssets assets;
};

// Follows the start frame by frame, since each stage relies on the one before: creation, the
// manager's first frame, the factory's first frame, then the citizens.
TEST_F(StartUpTest, TheTownStartsUpInOrderAndRegistersItsCitizensOneByOne) {
    // A step of 0.01 s gives five frames for each 0.05 s between citizens, fine enough to measure
    // the interval.
    world.setFrameStep(0.01f);
    loadTown();

    // Created: the manager's object, the start-up component, the switches, the first copy.
    platform::GameObject* folkvale = world.find("Folkvale");
    ASSERT_TRUE(folkvale);
    EXPECT_TRUE(folkvale->getComponent<PopulationManager>());
    EXPECT_TRUE(folkvale->getComponent<FactoryWorld>());
    EXPECT_TRUE(folkvale->getComponent<Global>());
    // Not there yet: the factory is attached during the first frame, after the settings have been
    // copied to its static fields.
    EXPECT_FALSE(folkvale->getComponent<CitizenFactory>());
    EXPECT_TRUE(platform::Application::runInBackground());
    EXPECT_EQ(Global::gameState, Global::GameStateType::GAME_INITIALIZING);
    EXPECT_EQ(CitizenFactory::quantity_Production, 4);
    EXPECT_EQ(CitizenFactory::anchors_Production.size(), 2u);
    EXPECT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 1u);
    EXPECT_FALSE(
        Debug::contains("Looks like you forgot to create a navmesh before running, so that "
                        "characters can have a walkable "
                        "area. Check the window>Navigation, please :-)!"));

    // First frame: markers hidden, then the factory, the file (missing here) and begin.
    world.step();
    EXPECT_FALSE(world.find("Anchor A")->getComponent<platform::Renderer>()->enabled());
    EXPECT_FALSE(world.find("Bakery")->getComponent<platform::Renderer>()->enabled());
    auto* factory = folkvale->getComponent<CitizenFactory>();
    ASSERT_TRUE(factory);
    // The missing file is logged as one error and does not stop the start; the scene's quantity of
    // 4 stays in force.
    EXPECT_EQ(errorsContaining("Folkvale/population: the population resource is missing"), 1);
    EXPECT_EQ(CitizenFactory::qtGajosBeginingPopulation, 4);
    EXPECT_TRUE(MarkovTemplate::stateList.empty());
    // Every worker at once, in the same call that starts the population.
    ASSERT_EQ(CitizenFactory::listaProdutores.size(), 1u);
    EXPECT_TRUE(CitizenFactory::listaProdutores[0]->isReady);
    EXPECT_EQ(CitizenFactory::listaProdutores[0]->basePositionTr.get(), world.find("Bakery"));

    // The factory's first frame: the shared template, before any citizen exists.
    world.step();
    EXPECT_EQ(MarkovTemplate::stateList.size(), 13u);
    EXPECT_TRUE(CitizenFactory::listaGajos.empty());

    // Then one citizen every 0.05 s, registered in order with numbers 0, 1, 2, 3.
    std::vector<double> createdAt;
    // Four citizens at 0.05 s apart need far less than the full second. The time left over would
    // expose a fifth.
    while (world.time().time < 1.0) {
        const auto before = CitizenFactory::listaGajos.size();
        world.step();
        // Adds at most one entry per frame, so two citizens created in the same frame would leave
        // fewer than four times and fail the count below.
        if (CitizenFactory::listaGajos.size() > before) createdAt.push_back(world.time().time);
    }
    ASSERT_EQ(createdAt.size(), 4u);
    // The tolerance is just over one frame of 0.01 s, as a citizen can only appear on a frame
    // boundary.
    for (std::size_t k = 1; k < createdAt.size(); ++k)
        EXPECT_NEAR(createdAt[k] - createdAt[k - 1], 0.05, 0.011);
    for (int k = 0; k < 4; ++k) {
        const GajoCitizen* c = CitizenFactory::listaGajos[static_cast<std::size_t>(k)].get();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->getId(), k);
        EXPECT_EQ(c->iEstado, GajoCitizen::GajoState::VIVO);
        // One goal for each of the scene's two anchors.
        EXPECT_EQ(c->walker->goalPoints.size(), 2u);
    }
    EXPECT_EQ(Global::gameState, Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER);
    EXPECT_EQ(errorCount(), 1) << "only the missing population file";
}

// The file's values replace the ones already copied from the scene: quantity, anchors and the
// citizens' goals.
TEST_F(StartUpTest, APopulationFileDecidesOverTheManagersSettings) {
    // Has to be written before the first frame, which is when the file is read.
    assets.folder.write("Folkvale/population.xml", kPopulationFile);
    loadTown();
    world.runFor(1.0);

    EXPECT_EQ(CitizenFactory::quantity_Production, 2);
    EXPECT_EQ(CitizenFactory::qtGajosBeginingPopulation, 2);
    ASSERT_EQ(CitizenFactory::anchors_Production.size(), 1u);
    // The name shows that this anchor comes from the file's position and is not one of the scene's
    // objects.
    EXPECT_EQ(CitizenFactory::anchors_Production[0]->name(), "WalkerAnchor0");
    EXPECT_EQ(CitizenFactory::listaGajos.size(), 2u);
    for (const auto& slot : CitizenFactory::listaGajos) {
        ASSERT_TRUE(slot);
        const std::vector<platform::Vector3> tour{{0, 0, -12}};
        EXPECT_EQ(slot->walker->goalPoints, tour);
        // The scene's anchors at (-8, 0, 0) and (8, 0, 0) are about 14.4 away from this point, so
        // a citizen placed around either of them would fail the limit of 5.5.
        EXPECT_LT(platform::Vector3::distance(slot->transform().position(), {0, 0, -12}), 5.5f);
    }
    EXPECT_EQ(errorCount(), 0);
}

// Same file and same scene as the test before; only the editor flag differs, and now the scene's 4
// citizens appear instead of the file's 2.
TEST_F(StartUpTest, InsideTheSceneEditorThePopulationFileIsNotRead) {
    platform::Application::setEditor(true);
    assets.folder.write("Folkvale/population.xml", kPopulationFile);
    loadTown();
    // Half a second is enough for four citizens at 0.05 s apart.
    world.runFor(0.5);
    EXPECT_EQ(CitizenFactory::quantity_Production, 4);
    EXPECT_EQ(CitizenFactory::listaGajos.size(), 4u);
}

}  // namespace
}  // namespace crowd
