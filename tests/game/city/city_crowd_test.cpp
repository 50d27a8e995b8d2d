// The city's pedestrians: the crowd of the scene "Gameplay" walks the streets the scenery
// draws and lives there beside the game, which never hears of it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "crowd/events/crowd_events.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "game/city/city_scenery.hpp"
#include "game/city/main_script.hpp"
#include "game/game_test.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/transform.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_hit.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/quality_settings.hpp"

using namespace game;
using platform::Vector3;

namespace {

// Told of every trigger call the object it sits on hears; keeps those about a person of
// the crowd.
struct CrowdTriggerWitness : platform::Component {
    void onTriggerEnter(platform::GameObject& other) override { note(other); }
    void onTriggerExit(platform::GameObject& other) override { note(other); }
    void note(platform::GameObject& other) {
        if (other.layer() == platform::Layers::nameToLayer(crowd::Gajo::kLayer))
            heard.push_back(gameObject().name() + " <- " + other.name());
    }
    std::vector<std::string> heard;
};

class CityCrowdTest : public game_test::GameTest {
  protected:
    void openCity() {
        ASSERT_TRUE(world.sceneManager().loadScene("Gameplay"));
        world.step();
    }
    platform::NavMesh& mesh() { return world.service<platform::NavMesh>(); }
    const CityScenery& scenery() { return *world.findObjectOfType<CityScenery>(); }

    int citizensAlive() const {
        int n = 0;
        for (const auto& c : crowd::CitizenFactory::listaGajos) n += c ? 1 : 0;
        return n;
    }
    // A witness on every object of the game that has a collider (the markers the level
    // shows later included), none twice.
    void witnessTheGamesColliders() {
        const int people = platform::Layers::nameToLayer(crowd::Gajo::kLayer);
        for (platform::GameObject* o : world.allObjects())
            if (o->layer() != people && o->getComponent<platform::Collider>() &&
                !o->getComponent<CrowdTriggerWitness>())
                witnesses.emplace_back(o->addComponent<CrowdTriggerWitness>());
    }
    // How many citizens stand inside a trigger of the game now, as the physics sees it.
    int citizensInGameTriggers() {
        auto& physics = world.service<platform::PhysicsWorld>();
        const int people = platform::Layers::nameToLayer(crowd::Gajo::kLayer);
        int inside = 0;
        for (const auto& c : crowd::CitizenFactory::listaGajos) {
            if (!c) continue;
            const auto hits = physics.sphereCastAll(c->transform().position() + Vector3{0, 0.6f, 0}, 0.3f,
                                                    Vector3::zero(), 0.0f, ~(1 << people),
                                                    platform::QueryTriggerInteraction::Collide);
            for (const auto& h : hits)
                if (h.collider && h.collider->isTrigger()) {
                    ++inside;
                    break;
                }
        }
        return inside;
    }

    std::vector<platform::Ref<CrowdTriggerWitness>> witnesses;
};

}  // namespace

TEST_F(CityCrowdTest, TheNavigationBoxesAreTheSceneryBuildingsAndTheAnchorsStandInSquares) {
    openCity();
    // Every building of a built block is cut out of the mesh, box for box, and nothing else
    // is: the scene file's boxes follow the scenery the city builds.
    std::vector<platform::NavMeshBox> expected;
    std::ostringstream wanted;
    for (int column = 0; column < CityScenery::BlocksPerSide; ++column)
        for (int row = 0; row < CityScenery::BlocksPerSide; ++row) {
            if (!scenery().built(column, row)) continue;
            for (const CityScenery::Lot& l : CityScenery::lots(column, row)) {
                expected.push_back({l.at + Vector3{0, l.height * 0.5f, 0}, {l.width, l.height, l.depth}, {}});
                wanted << "block (" << column << ", " << row << "): at " << expected.back().center.toString()
                       << " size " << expected.back().size.toString() << "\n";
            }
        }
    const auto& cut = mesh().obstacles();
    ASSERT_EQ(cut.size(), expected.size()) << "the scene's obstacles should be:\n" << wanted.str();
    for (const auto& e : expected) {
        bool found = false;
        for (const auto& o : cut)
            found = found || ((o.center - e.center).magnitude() < 0.01f && (o.size - e.size).magnitude() < 0.01f);
        EXPECT_TRUE(found) << "no obstacle at " << e.center.toString() << " of size " << e.size.toString();
    }

    // The anchors stand in the squares, on the mesh, and no building stands on a pavement
    // a citizen may walk.
    const auto& anchors = crowd::CitizenFactory::anchors_Production;
    ASSERT_FALSE(anchors.empty());
    for (const auto& a : anchors) {
        ASSERT_TRUE(a);
        const Vector3 p = a->transform().position();
        const int column = static_cast<int>(std::floor((p.x + CityScenery::edge()) / CityScenery::Pitch));
        const int row = static_cast<int>(std::floor((p.z + CityScenery::edge()) / CityScenery::Pitch));
        EXPECT_FALSE(scenery().built(column, row)) << a->name() << " is in a built block";
        platform::NavMeshHit hit;
        EXPECT_TRUE(mesh().samplePosition(p, 0.5f, platform::NavMesh::AllAreas, hit)) << a->name();
    }
    // Inside a building there is no mesh; on its pavement there is.
    const Vector3 house = expected.front().center;
    platform::NavMeshHit hit;
    EXPECT_FALSE(mesh().samplePosition({house.x, 0.1f, house.z}, 0.5f, platform::NavMesh::AllAreas, hit));
    const Vector3 kerb = CityScenery::blockCentre(0, 0) + Vector3{CityScenery::BlockSize * 0.5f + 0.5f, 0.12f, 0};
    EXPECT_TRUE(mesh().samplePosition(kerb, 0.5f, platform::NavMesh::AllAreas, hit));
}

TEST_F(CityCrowdTest, TheQualityLevelScalesHowManyWalk) {
    const struct {
        int level;
        int citizens;
    } cases[] = {{0, 60}, {3, 180}, {4, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::QualitySettings::names()[static_cast<std::size_t>(c.level)]);
        platform::QualitySettings::setQualityLevel(c.level);
        openCity();
        world.step();
        EXPECT_EQ(crowd::CitizenFactory::quantity_Production, c.citizens);
        EXPECT_EQ(crowd::CitizenFactory::qtGajosBeginingPopulation, c.citizens);
    }
}

// Ten game minutes of the city at the lowest quality: the citizens trade, link and are
// reborn, they walk through the game's trigger volumes, and no trigger of the game ever
// hears of one.
TEST_F(CityCrowdTest, TenMinutesOfTheCitysCrowdLiveBesideTheGameUnheard) {
    platform::QualitySettings::setQualityLevel(0);
    world.setFrameStep(1.0f / 30.0f);
    std::map<crowd::CrowdEvent::Kind, int> events;
    crowd::CrowdEvents::Subscription counting(
        [&](const crowd::CrowdEvent& e) { ++events[e.kind]; });
    openCity();
    const Vector3 playerAt = world.find("Player")->transform().position();
    int timesInTriggers = 0;
    int lowest = 1 << 30;
    for (int second = 0; second < 600; ++second) {
        // The level's clock is kept from running out: this is about the crowd.
        MainScript::targetTime = 250.0f;
        witnessTheGamesColliders();
        world.runFor(1.0);
        timesInTriggers += citizensInGameTriggers();
        if (second > 10) lowest = std::min(lowest, citizensAlive());
        ASSERT_EQ(world.sceneManager().activeScene().name, "Gameplay") << "at " << second << " s";
    }
    EXPECT_GE(lowest, 50) << "the citizens stay";
    EXPECT_GT(events[crowd::CrowdEvent::Kind::LinkStarted], 50);
    EXPECT_GT(events[crowd::CrowdEvent::Kind::Trade], 5);
    EXPECT_GT(events[crowd::CrowdEvent::Kind::Reborn], 0);
    EXPECT_GT(timesInTriggers, 0) << "the citizens never came near a trigger of the game";
    for (const auto& w : witnesses)
        if (w)
            for (const auto& heard : w->heard) ADD_FAILURE() << heard;
    EXPECT_LT((world.find("Player")->transform().position() - playerAt).magnitude(), 0.05f)
        << "nobody pushed the player";
}
