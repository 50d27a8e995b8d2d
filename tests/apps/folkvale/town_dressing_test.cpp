#include "apps/folkvale/town_dressing.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "apps/folkvale/citizen_look.hpp"
#include "apps/folkvale/crowd_probe.hpp"
#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/render/material.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/primitive_type.hpp"

namespace {

namespace fs = std::filesystem;
using folkvale::TownDressing;
using Look = TownDressing::Look;
using platform::Vector3;

TEST(TownDressingTest, EachBoxIsDrawnAsWhatItsTagSaysItIs) {
    struct Case {
        bool walkable;
        std::string tag;
        Vector3 size;
        Look look;
    };
    const std::vector<Case> cases = {
        {true, "Ground", {160, 0.2f, 160}, Look::Ground},
        // The game city's streets and pavements, drawn by its own scenery.
        {true, "", {200, 1, 200}, Look::Plain},
        {true, "Untagged", {18, 0.12f, 18}, Look::Plain},
        {false, "Building", {14, 10, 14}, Look::Building},
        {false, "Market", {3, 1.2f, 2}, Look::Market},
        {false, "Cemetery", {6, 5, 8}, Look::Chapel},
        {false, "Water", {10, 0.5f, 6}, Look::Water},
        {false, "Park", {1.2f, 4, 1.2f}, Look::Tree},
        // The City's pond is a park's flat obstacle.
        {false, "Park", {10, 0.5f, 6}, Look::Water},
        {false, "Park", {0.6f, 0.8f, 0.6f}, Look::Tree},
        {false, "Untagged", {2, 2, 2}, Look::Plain},
        {false, "", {2, 2, 2}, Look::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TownDressing::lookOf(c.walkable, c.tag, c.size), c.look)
            << c.tag << " " << c.size.x << "x" << c.size.y << "x" << c.size.z;
}

class TownDressingRunTest : public ::testing::Test {
  protected:
    TownDressingRunTest() { crowd::resetClassWideState(); }
    ~TownDressingRunTest() override { crowd::resetClassWideState(); }

    folkvale::SimulateOptions townlet(const std::string& report) {
        folkvale::SimulateOptions o;
        o.scene = dir.write("Townlet.json", folkvale_test::townletScene(8)).string();
        o.minutes = 0.25;
        o.seed = 11;
        o.quiet = true;
        o.agentsEvery = 5.0;
        o.report = (dir.path() / report).string();
        return o;
    }

    // The townlet's run frame by frame, dressed or not (its boxes once it has started, its
    // people after every frame, as the viewer does); its report files.
    std::map<std::string, std::string> run(const std::string& report, bool dressed) {
        std::ostringstream out;
        folkvale::Simulation simulation(townlet(report), out, false);
        std::string error;
        EXPECT_TRUE(simulation.prepare(error)) << error;
        EXPECT_TRUE(simulation.start(error)) << error;
        if (dressed) dressedBoxes = TownDressing::dress(*simulation.world(), {{0, 0, -4}}, 5.0f);
        while (simulation.running()) {
            simulation.world()->step();
            simulation.afterFrame();
            if (dressed) folkvale::CitizenLook::apply(*simulation.world());
        }
        EXPECT_TRUE(simulation.finish(error)) << error;
        std::map<std::string, std::string> files;
        for (const char* name : {"timeline.csv", "agents.csv", "events.csv", "debug.log"}) {
            auto text = folkvale::TextFile::read(dir.path() / report / name, error);
            EXPECT_TRUE(text.has_value()) << error;
            files[name] = text.value_or("");
        }
        return files;
    }

    testing_support::TempDir dir;
    int dressedBoxes = 0;
};

// The dressing only adds and colours what the window draws: the crowd walks, meets and
// lives exactly as in a run nobody watches.
TEST_F(TownDressingRunTest, ADressedTownRunsExactlyAsAPlainOne) {
    const auto plain = run("plain", false);
    const auto dressed = run("dressed", true);
    EXPECT_EQ(dressedBoxes, 5);
    for (const auto& [name, text] : plain) {
        SCOPED_TRACE(name);
        EXPECT_GT(text.size(), 100u);
        EXPECT_TRUE(text == dressed.at(name));
    }
}

TEST_F(TownDressingRunTest, EveryTaggedBoxGetsAModelOfItsOwnOnceAndKeepsItsNavigationBox) {
    std::ostringstream out;
    folkvale::Simulation simulation(townlet("models"), out, false);
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.start(error)) << error;
    platform::World& world = *simulation.world();
    ASSERT_EQ(TownDressing::dress(world, {{0, 0, -4}}, 5.0f), 5);
    std::set<std::string> models;
    for (const char* name : {"Ground", "House", "Pond", "Oak", "Stall"}) {
        SCOPED_TRACE(name);
        platform::GameObject* object = world.find(name);
        ASSERT_NE(object, nullptr);
        const auto* filter = object->getComponent<platform::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_NE(object->getComponent<platform::MeshRenderer>(), nullptr);
        models.insert(filter->mesh().name);
        const auto model = platform::ModelLibrary::find(filter->mesh().name);
        ASSERT_NE(model, nullptr) << filter->mesh().name;
        EXPECT_GT(model->vertexCount(), 30u);
        // Standing where its box stands, on the box's floor, and about as wide.
        const auto* source = object->getComponent<platform::NavMeshSource>();
        Vector3 centre, size;
        model->bounds(centre, size);
        EXPECT_NEAR(centre.y - size.y * 0.5f, -source->size().y * 0.5f, 0.05f);
        EXPECT_GE(size.x, source->size().x * 0.9f);
        EXPECT_LE(size.x, source->size().x * 3.0f + 0.5f) << "the tree's crown spreads";
    }
    EXPECT_EQ(models.size(), 5u) << "a model each";
    EXPECT_EQ(world.find("Ground")->getComponent<platform::NavMeshSource>()->size().x, 40.0f);
    // Dressed once: a second call finds every box with its look.
    EXPECT_EQ(TownDressing::dress(world, {}, 5.0f), 0);
    ASSERT_TRUE(simulation.finish(error)) << error;
}

// Everyone of the crowd is drawn as a person of the street models, in the colours of what
// they do, without the template's ball of a head.
TEST_F(TownDressingRunTest, ThePeopleAreDressedAsPeopleInTheColourOfWhatTheyDo) {
    folkvale::SimulateOptions o = townlet("people");
    o.scene = dir.write("Yard.json", folkvale_test::yardScene(6)).string();
    std::ostringstream out;
    folkvale::Simulation simulation(o, out, false);
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.start(error)) << error;
    platform::World& world = *simulation.world();
    for (int i = 0; i < 240; ++i) {
        world.step();
        simulation.afterFrame();
    }
    folkvale::CitizenLook::apply(world);
    auto check = [](platform::GameObject& person, const platform::Color& shirt) {
        SCOPED_TRACE(person.name());
        const auto* filter = person.getComponent<platform::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->mesh().name, folkvale::CitizenLook::modelFor(person));
        EXPECT_NE(platform::ModelLibrary::find(filter->mesh().name), nullptr);
        const auto material = person.getComponent<platform::MeshRenderer>()->sharedMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->paint(1), shirt);
        for (platform::Transform* child : person.transform().children()) {
            if (const auto* r = child->gameObject().getComponent<platform::MeshRenderer>()) {
                EXPECT_FALSE(r->enabled()) << child->gameObject().name();
            }
        }
    };
    int seen = 0;
    std::set<std::string> models;
    for (const auto& slot : crowd::CitizenFactory::listaGajos)
        if (crowd::GajoCitizen* c = slot.get()) {
            check(c->gameObject(), folkvale::CitizenLook::shirt(folkvale::CrowdProbe::activity(*c)));
            models.insert(std::string(folkvale::CitizenLook::modelFor(c->gameObject())));
            ++seen;
        }
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(models, (std::set<std::string>{"Person", "Woman"})) << "the yard's two templates";
    ASSERT_FALSE(crowd::CitizenFactory::listaProdutores.empty());
    for (const auto& slot : crowd::CitizenFactory::listaProdutores)
        if (crowd::GajoWorker* w = slot.get()) check(w->gameObject(), folkvale::CitizenLook::kWorkerShirt);

    // One whose template draws a plain shape with a ball for a head gets a person's model,
    // and the ball is put away.
    crowd::GajoCitizen* plain = crowd::CitizenFactory::listaGajos.back().get();
    ASSERT_NE(plain, nullptr);
    plain->gameObject().getComponent<platform::MeshFilter>()->setMesh(
        platform::Mesh::of(platform::PrimitiveType::Capsule));
    auto& ball = world.createGameObject("Head");
    ball.transform().setParent(&plain->transform());
    ball.addComponent<platform::MeshFilter>().setMesh(platform::Mesh::of(platform::PrimitiveType::Sphere));
    ball.addComponent<platform::MeshRenderer>();
    folkvale::CitizenLook::apply(world);
    check(plain->gameObject(), folkvale::CitizenLook::shirt(folkvale::CrowdProbe::activity(*plain)));
    EXPECT_FALSE(ball.getComponent<platform::MeshRenderer>()->enabled());

    // A citizen turned zombie wears the zombie's colour at the next dressing.
    crowd::GajoCitizen* first = crowd::CitizenFactory::listaGajos.front().get();
    ASSERT_NE(first, nullptr);
    first->iEstado = crowd::GajoCitizen::GajoState::ZOMBIE;
    folkvale::CitizenLook::apply(world);
    check(first->gameObject(), folkvale::CitizenLook::shirt(folkvale::Activity::Zombie));
    ASSERT_TRUE(simulation.finish(error)) << error;
}

}  // namespace
