/*
 * Checks how PopulationManager hands its settings to the static fields of CitizenFactory, and
 * when. A first copy is made as the manager is created and another on its first frame; the tests
 * tell them apart by whether they call world.step(). The settings come either from C++, through a
 * callback that runs before the creation step, or from a JSON scene. As the targets are static,
 * they outlive a single manager, and the fixture's base class resets them around each test.
 */
#include "crowd/population/population_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/factory_world.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/population_test_support.hpp"
#include "support/world_test.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/render/primitive.hpp"
#include "platform/render/renderer.hpp"
#include "platform/terrain/terrain.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::Vector3;

// One test expects this reminder in the log and another expects it to be absent, so both use the
// same constant.
constexpr const char* kNoNavmesh =
    "Looks like you forgot to create a navmesh before running, so that characters can have a "
    "walkable "
    "area. Check the window>Navigation, please :-)!";

class PopulationManagerTest : public test_support::CrowdTest {
protected:
    // An assets folder of its own without a population file, so the manager's settings stand.
    PopulationManagerTest() { platform::Resources::setAssetsRoot(assets.path()); }
    // Members are built before the constructor's body runs, so the folder already has its path
    // when the body makes it the assets root.
    testing_support::TempDir assets;

    // Uses a primitive because it comes with a Renderer, which the first-frame test expects to
    // find disabled.
    platform::GameObject& marker(const std::string& name, const Vector3& at) {
        auto& o = platform::createPrimitive(world, platform::PrimitiveType::Cylinder);
        o.setName(name);
        o.transform().setPosition(at);
        return o;
    }
    // A manager built as a scene builds it: settings first, then its creation step.
    PopulationManager& manager(const std::function<void(PopulationManager&)>& settings) {
        // The creation step waits for endConstruction(), so the callback's values are in place
        // when it copies them. Settings made after that call would be too late for the height,
        // which is not copied again later.
        world.beginConstruction();
        auto& m = world.createGameObject("Population").addComponent<PopulationManager>();
        settings(m);
        world.endConstruction();
        return m;
    }
    // Builds the template from JSON in memory, so no file is needed. The tests keep the returned
    // pointer and compare it with what arrives in the factory.
    static std::shared_ptr<const platform::ObjectTemplate> figure(const std::string& name) {
        return platform::ObjectTemplate::fromJson("templates/" + name, {{"name", name}});
    }
};

// Nothing here calls world.step(), so everything checked below has happened by the end of the
// creation step.
TEST_F(PopulationManagerTest, WhenCreatedItNamesItsObjectAttachesStartUpAndCopiesItsSettings) {
    auto& a = marker("Anchor A", {1, 0, 1});
    auto t = figure("Citizen");
    PopulationManager& m = manager([&](PopulationManager& p) {
        p.quantity = 20;
        p.influenceRadius = 8;
        p.heightAnchors = 3;
        // The null slot is deliberate: it must reach the factory as a slot of its own and not be
        // dropped.
        p.anchors = PopulationManager::ObjectArray{&a, nullptr};
        p.templatesCitizens = PopulationManager::TemplateArray{t};
    });

    // The object was created as "Population"; the manager renames it.
    EXPECT_EQ(m.gameObject().name(), "Folkvale");
    EXPECT_TRUE(m.getComponent<FactoryWorld>());
    EXPECT_TRUE(m.getComponent<Global>()) << "the start-up component attaches the switches";
    EXPECT_TRUE(Debug::contains(kNoNavmesh));
    // The radius and the height are kept twice, in the manager's own static fields and in the
    // factory's, and both copies have to be up to date.
    EXPECT_EQ(PopulationManager::global_influenceRadius, 8);
    EXPECT_EQ(PopulationManager::global_heightAnchors, 3);
    EXPECT_EQ(CitizenFactory::quantity_Production, 20);
    EXPECT_FLOAT_EQ(CitizenFactory::anchorRadius_Production, 8.0f);
    EXPECT_FLOAT_EQ(CitizenFactory::anchorHeight_Production, 3.0f);
    ASSERT_EQ(CitizenFactory::anchors_Production.size(), 2u)
        << "empty slots are copied as they are";
    EXPECT_EQ(CitizenFactory::anchors_Production[0].get(), &a);
    EXPECT_FALSE(CitizenFactory::anchors_Production[1]);
    // Shared pointers compare by address, so the factory must hold this very template and not an
    // equal one.
    EXPECT_EQ(CitizenFactory::listaTemplates_Adults_Production,
              PopulationManager::TemplateArray{t});
}

// The mesh has to be built before the manager exists, because the reminder is logged during the
// creation step.
TEST_F(PopulationManagerTest, AWalkableMeshSilencesTheNavmeshReminder) {
    auto& ground = world.createGameObject("Ground");
    ground.addComponent<platform::NavMeshSource>().setSize({10, 0.2f, 10});
    platform::NavMesh::build(world);
    manager([](PopulationManager&) {});
    EXPECT_FALSE(Debug::contains(kNoNavmesh));
}

// Tells two cases apart that are easy to merge: a list that was not set leaves the factory's list
// alone, while a list set to nothing clears it.
TEST_F(PopulationManagerTest, UnsetTemplateListsLeaveTheFactorysListsAsTheyWere) {
    auto earlier = figure("FromFile");
    // Filled by hand before the manager exists, so that a list which was kept can be told from one
    // that was never filled.
    CitizenFactory::listaTemplates_Adults_Production = {earlier};
    CitizenFactory::listaTemplates_Children_Production = {earlier};
    manager(
        [&](PopulationManager& p) { p.templatesChildren = PopulationManager::TemplateArray{}; });
    EXPECT_EQ(CitizenFactory::listaTemplates_Adults_Production.size(), 1u) << "unset: kept";
    EXPECT_TRUE(CitizenFactory::listaTemplates_Children_Production.empty())
        << "set and empty: emptied";
}

// Of the two values changed after creation, only the radius follows. The height stays at 2 and
// does not become 9, even though the copy method is called again.
TEST_F(PopulationManagerTest, TheHeightCopyIsTakenOnlyWhenTheManagerIsCreated) {
    PopulationManager& m = manager([](PopulationManager& p) { p.heightAnchors = 2; });
    m.heightAnchors = 9;
    m.influenceRadius = 4;
    m.copyDataFromSettingsToCitizenFactory();
    EXPECT_FLOAT_EQ(CitizenFactory::anchorHeight_Production, 2.0f);
    EXPECT_FLOAT_EQ(CitizenFactory::anchorRadius_Production, 4.0f);
}

// The fields change their names on the way: actor becomes boneco, baseAnchor becomes
// posicaoInicial, deliveryLocation becomes posicaoDelivery, radiusAttraction becomes raioAtracao
// and freedomDelivery becomes freedom. Each gets its own value here, so two fields that were
// swapped would show.
TEST_F(PopulationManagerTest, WorkerDefinitionsAreCopiedWholeWhateverTheirType) {
    auto& base = marker("Base", {3, 0, 3});
    auto& delivery = marker("Delivery", {6, 0, 6});
    auto actor = figure("Baker");
    manager([&](PopulationManager& p) {
        Worker w;
        w.type = Profession::ProfessionType::One_State;
        w.count = 2;
        w.actor = actor;
        w.baseAnchor = &base;
        w.radiusAttraction = 1.5f;
        w.deliveryLocation = &delivery;
        w.freedomDelivery = 4.0f;
        w.isWalkingAgent = true;
        // The outer braces are for the struct and the inner ones for its list of one worker.
        p.workersDB = workersDatabase{{w}};
    });
    ASSERT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 1u);
    const ClassWorkerProducao& d = CitizenFactory::listaDefinicaoWorkers[0];
    EXPECT_EQ(d.tipo, Profession::ProfessionType::One_State);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.boneco, actor);
    EXPECT_EQ(d.posicaoInicial.get(), &base);
    EXPECT_EQ(d.posicaoDelivery.get(), &delivery) << "kept for a one-state worker too";
    EXPECT_FLOAT_EQ(d.raioAtracao, 1.5f);
    EXPECT_FLOAT_EQ(d.freedom, 4.0f);
}

// The null slot comes last among the anchors but first among the key points. The key point behind
// it must still be hidden, so an empty slot is reported and passed over and does not end the loop.
TEST_F(PopulationManagerTest, OnItsFirstFrameItHidesTheMarkersReportsEmptySlotsAndCopiesAgain) {
    auto& a = marker("Anchor A", {0, 0, 0});
    auto& k = marker("Key", {2, 0, 2});
    PopulationManager& m = manager([&](PopulationManager& p) {
        p.anchors = PopulationManager::ObjectArray{&a, nullptr};
        p.KeyPointsWorkers = PopulationManager::ObjectArray{nullptr, &k};
    });
    m.quantity = 11;  // edited after creation: the first frame copies it
    world.step();
    EXPECT_FALSE(a.getComponent<platform::Renderer>()->enabled());
    EXPECT_FALSE(k.getComponent<platform::Renderer>()->enabled());
    // One empty slot in each list gives exactly one error for that list, each with its own
    // wording.
    EXPECT_EQ(errorsContaining(
                  "Size is greater than number of Anchors- Press the Add Key button instead. "
                  "Alternatively, readjust the size number?"),
              1);
    EXPECT_EQ(
        errorsContaining("Size is greater than number of Key workers - Press the Add Key button "
                         "instead. Alternatively, readjust the size number?"),
        1);
    EXPECT_EQ(CitizenFactory::quantity_Production, 11);
}

// The key point is moved during the creation step, as no frame runs here. The empty slot after it
// must be passed over.
TEST_F(PopulationManagerTest, WorkerKeyPointsSettleOntoTheActiveTerrain) {
    auto& terrainObject = world.createGameObject("Terrain");
    // With a size of 100 by 100 starting at -50, the terrain covers -50 to 50 in x and z. The
    // point (1, 7, 1) lies above it and drops to the terrain's height of 2, with x and z
    // unchanged.
    terrainObject.transform().setPosition({-50, 2, -50});
    terrainObject.addComponent<platform::Terrain>().setSize(100, 100);
    auto& high = marker("High", {1, 7, 1});
    auto& anchor = marker("Anchor", {1, 7, 1});
    manager([&](PopulationManager& p) {
        p.KeyPointsWorkers = PopulationManager::ObjectArray{&high, nullptr};
        p.anchors = PopulationManager::ObjectArray{&anchor};
    });
    EXPECT_EQ(high.transform().position(), Vector3(1, 2, 1));
    EXPECT_EQ(anchor.transform().position(), Vector3(1, 7, 1)) << "anchors are not moved";
}

// The scene refers to objects by name and gets pointers back. It also shows three ways to leave
// something out: null in an array keeps an empty slot, [] gives a list that is set but empty, and
// a missing key leaves the setting unset.
TEST_F(PopulationManagerTest, ReadsItsSettingsFromASceneWithEmptySlotsKept) {
    const char* scene = R"({"objects": [
        {"name": "A1"}, {"name": "Base"},
        {"name": "Manager", "components": [{"type": "PopulationManager",
            "quantity": 6, "influenceRadius": 12, "heightAnchors": 5,
            "anchors": ["A1", null], "templatesChildren": [],
            "workersDB": {"list": [{"type": "Two_States", "count": 1, "baseAnchor": "Base",
                                    "radiusAttraction": 2.5, "freedomDelivery": 1}]}}]}]})";
    std::vector<std::string> errors;
    auto parsed = platform::SceneDescription::parse(scene, "town", errors);
    ASSERT_TRUE(parsed);
    world.sceneManager().load(*parsed);
    auto* m = world.findObjectOfType<PopulationManager>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->quantity, 6);
    ASSERT_TRUE(m->anchors);
    ASSERT_EQ(m->anchors->size(), 2u);
    EXPECT_EQ((*m->anchors)[0]->name(), "A1");
    EXPECT_FALSE((*m->anchors)[1]);
    EXPECT_FALSE(m->templatesCitizens);
    ASSERT_TRUE(m->templatesChildren);
    ASSERT_TRUE(m->workersDB);
    ASSERT_EQ(m->workersDB->list.size(), 1u);
    EXPECT_EQ(m->workersDB->list[0].type, Profession::ProfessionType::Two_States);
    EXPECT_EQ(m->workersDB->list[0].baseAnchor->name(), "Base");
    // The factory already has the values after load(), without a frame: loading a scene runs the
    // creation step with the settings in place.
    EXPECT_EQ(CitizenFactory::quantity_Production, 6);
    ASSERT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 1u);
    EXPECT_EQ(CitizenFactory::listaDefinicaoWorkers[0].posicaoInicial->name(), "Base");
    EXPECT_FLOAT_EQ(CitizenFactory::anchorHeight_Production, 5.0f);
}

// One row of the table below: a piece of JSON and the message it has to cause.
struct OutOfRangeSetting {
    std::string settings;  // inside the manager's component
    // Has to begin with the setting's quoted name followed by a space, because the test cuts the
    // name out at the first space.
    std::string error;
};

// Every count and radius has its sane range: past it the setting is an error and the
// manager keeps its default, so no scene asks for a billion workers or an endless radius.
TEST_F(PopulationManagerTest, SettingsOutOfTheirRangeAreErrorsAndKeepTheDefault) {
    const std::vector<OutOfRangeSetting> table = {
        {R"("quantity": 1e30)", "\"quantity\" is out of range: 1e+30 (from 0 to 100000)"},
        {R"("quantity": 100001)", "\"quantity\" is out of range: 100001 (from 0 to 100000)"},
        {R"("quantity": -1)", "\"quantity\" is out of range: -1"},
        {R"("quantity": 2.5)", "\"quantity\" is not a whole number: 2.5"},
        {R"("influenceRadius": 1e9)", "\"influenceRadius\" is out of range"},
        {R"("heightAnchors": -1e9)", "\"heightAnchors\" is out of range"},
        {R"("workersDB": {"list": [{"count": 1000000000}]})", "\"count\" is out of range: 1000000000 (from 0 to 1000)"},
        {R"("workersDB": {"list": [{"radiusAttraction": 1e30}]})", "\"radiusAttraction\" is out of range"},
        {R"("workersDB": {"list": [{"freedomDelivery": -3}]})", "\"freedomDelivery\" is out of range"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.settings);
        // The checks below read the first error in the log, which without this could still be the
        // one from an earlier row.
        Debug::clearCapture();
        const std::string scene = R"({"objects": [{"name": "Manager", "components": [)"
                                  R"({"type": "PopulationManager", )" + c.settings + "}]}]}";
        std::vector<std::string> errors;
        auto parsed = platform::SceneDescription::parse(scene, "town.json", errors);
        // Parsing succeeds even with a bad value. The range is checked when the component reads
        // its settings during load, so the error appears in the log and not in errors.
        ASSERT_TRUE(parsed);
        world.sceneManager().load(*parsed);
        auto* m = world.findObjectOfType<PopulationManager>();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->quantity, 0);
        EXPECT_EQ(m->influenceRadius, 0);
        // The height's default is 1, unlike the other two, which are 0.
        EXPECT_EQ(m->heightAnchors, 1);
        // Only the worker rows fill this list. There a bad field falls back to its own default
        // inside the entry.
        if (m->workersDB && !m->workersDB->list.empty()) {
            EXPECT_EQ(m->workersDB->list[0].count, 0);
            EXPECT_EQ(m->workersDB->list[0].radiusAttraction, 0.0f);
            EXPECT_EQ(m->workersDB->list[0].freedomDelivery, 0.0f);
        }
        auto logged = Debug::capturedTexts(platform::LogLevel::Error);
        ASSERT_FALSE(logged.empty());
        // Takes just the quoted name from the expected message, so that a quantity row looks for:
        // town.json: Manager: "quantity". This ties the error to its file and object; the check
        // after it covers the rest of the wording.
        EXPECT_NE(logged[0].find("town.json: Manager: " + c.error.substr(0, c.error.find(' '))),
                  std::string::npos)
            << logged[0];
        EXPECT_NE(logged[0].find(c.error), std::string::npos) << logged[0];
    }
}

}  // namespace
}  // namespace crowd
