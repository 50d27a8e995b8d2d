// The nearest-partner search against the plain pass over the registry and the scene that
// it must agree with, in crowds with piles, ties, links, the dead, other persons and moves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "behaviour_scene.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/population/person_grid.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {
namespace {

using platform::Vector3;
using State = GajoCitizen::GajoState;

// What a whole pass finds: the registry for the partners and counts, every active person on
// the layer for the crowding correction.
struct Found {
    GajoCitizen* prey = nullptr;
    GajoCitizen* mate = nullptr;
    float preyDistance = BehaviorAI::kNoDistance;
    float mateDistance = BehaviorAI::kNoDistance;
    std::uint8_t interacting = 0;
    std::uint8_t neighbours = 0;
};

Found wholePass(platform::World& world, GajoCitizen& o) {
    Found f;
    const Genome own = o.blueprint->dna;
    const Vector3 here = o.transform().position();
    const auto alive = [](const GajoCitizen* g) { return g && g->iEstado == State::VIVO; };
    for (const auto& entry : CitizenFactory::listaGajos) {
        GajoCitizen* other = entry.get();
        if (!other || other->id == o.id || !alive(other)) continue;
        const float d = Vector3::distance(here, other->transform().position());
        const bool free = !other->behavior->Interacao()->isInteracting;
        const Genome theirs = other->blueprint->dna;
        if (d < f.preyDistance && free && BehaviorAI::isPrey(own, theirs)) {
            f.prey = other;
            f.preyDistance = d;
        }
        if (d < f.mateDistance && free && BehaviorAI::isMate(own, theirs)) {
            f.mate = other;
            f.mateDistance = d;
        }
        if (d < o.hitDistance + 1.0f) ++f.interacting;
        if (d < o.proxemia) ++f.neighbours;
    }
    if (!f.mate && !f.prey) return f;
    const float radius = 5.0f * o.walker->Navigation()->agent()->radius();
    const int layer = platform::Layers::nameToLayer(Gajo::kLayer);
    int mateCrowd = 0;
    int preyCrowd = 0;
    GajoCitizen* mateAlternative = nullptr;
    GajoCitizen* preyAlternative = nullptr;
    for (Gajo* person : world.findObjectsOfType<Gajo>()) {
        if (person->gameObject().layer() != layer) continue;
        const Vector3 at = person->transform().position();
        auto* citizen = dynamic_cast<GajoCitizen*>(person);
        const Genome theirs = citizen ? citizen->blueprint->dna : Genome{};
        if (f.mate) {
            if (Vector3::distance(at, f.mate->transform().position()) < radius)
                ++mateCrowd;
            else if (citizen && BehaviorAI::isMate(own, theirs))
                mateAlternative = citizen;
        }
        if (f.prey) {
            if (Vector3::distance(at, f.prey->transform().position()) < radius)
                ++preyCrowd;
            else if (citizen && BehaviorAI::isPrey(own, theirs))
                preyAlternative = citizen;
        }
    }
    if (mateCrowd > 5) f.mate = mateAlternative;
    if (preyCrowd > 5) f.prey = preyAlternative;
    return f;
}

class BehaviorAISearchTest : public test_support::BehaviourScene {
  protected:
    // A crowd in a 16 m square round the origin, small piles beyond its corners, some on a
    // ring round the origin (equally far from it), genes 10 to 15 of 0 or 1.
    void crowd(int count) {
        for (int i = 0; i < count; ++i) {
            Vector3 at;
            if (i % 7 == 0) {
                // Small piles far apart: equally near partners, and none of them crowded.
                const float side = (i / 7) % 2 == 0 ? 15.0f : -15.0f;
                at = {side, 0.0f, (i / 14) % 2 == 0 ? 15.0f : -15.0f};
            } else if (i % 7 == 1) {
                const float angle = static_cast<float>(i) * 0.9f;
                at = {3.0f * std::cos(angle), 0.0f, 3.0f * std::sin(angle)};
            } else {
                at = {platform::Random::range(-8.0f, 8.0f), 0.0f,
                      platform::Random::range(-8.0f, 8.0f)};
            }
            std::array<int, 6> genes{};
            for (int& g : genes) g = platform::Random::range(0, 2);
            citizens.push_back(&citizen(at, genes));
        }
    }

    void expectSameAsWholePass(GajoCitizen& o) {
        SCOPED_TRACE("owner " + std::to_string(o.id));
        const Found expected = wholePass(world, o);
        BehaviorAI& e = engine(o);
        e.scanNeighbourhood();
        EXPECT_EQ(e.closestPrey.get(), expected.prey);
        EXPECT_EQ(e.closestMate.get(), expected.mate);
        EXPECT_EQ(e.distanceToClosestPrey, expected.preyDistance);
        EXPECT_EQ(e.distanceToClosestMate, expected.mateDistance);
        EXPECT_EQ(o.bInteractingNeighbours, expected.interacting);
        EXPECT_EQ(o.bNumNeighbours, expected.neighbours);
    }

    void everyLivingOwner() {
        for (GajoCitizen* c : citizens)
            if (c->iEstado == State::VIVO && !c->gameObject().destroyQueued())
                expectSameAsWholePass(*c);
    }

    std::vector<GajoCitizen*> citizens;
};

TEST_F(BehaviorAISearchTest, AgreesWithTheWholePassInACrowdWithPilesTiesLinksAndTheDead) {
    crowd(70);
    for (std::size_t i = 0; i < citizens.size(); ++i) {
        if (i % 5 == 2) handler(*citizens[i]).isInteracting = true;
        if (i % 11 == 3) citizens[i]->iEstado = State::ZOMBIE;
    }
    for (int i = 0; i < 8; ++i)
        person({platform::Random::range(-3.0f, 3.0f), 0.0f, platform::Random::range(-3.0f, 3.0f)},
               i % 3 != 0);
    person({2.0f, 0.0f, -1.0f}).setActive(false);
    everyLivingOwner();
}

TEST_F(BehaviorAISearchTest, AgreesWithTheWholePassAfterMovesRemovalsAndNewCitizens) {
    crowd(40);
    everyLivingOwner();
    // Moves between two searches of the same frame, a registry slot emptied, newcomers.
    citizens[3]->transform().setPosition({0.5f, 0.0f, 0.5f});
    citizens[9]->transform().setPosition({40.0f, 0.0f, 40.0f});
    CitizenFactory::listaGajos[5].reset();
    for (int i = 0; i < 6; ++i)
        citizens.push_back(&citizen({1.0f, 0.0f, 1.0f}, {1, 1, 1, 1, 1, 1}));
    everyLivingOwner();
    // A registry cleared and filled again to the same length, in another order.
    std::vector<platform::Ref<GajoCitizen>> reversed(CitizenFactory::listaGajos.rbegin(),
                                                     CitizenFactory::listaGajos.rend());
    CitizenFactory::listaGajos = reversed;
    everyLivingOwner();
}

TEST_F(BehaviorAISearchTest, AgreesWithTheWholePassInADensePile) {
    // Everybody on two spots: every partner is crowded and the alternatives decide.
    for (int i = 0; i < 30; ++i) {
        std::array<int, 6> genes{};
        for (int& g : genes) g = platform::Random::range(0, 2);
        citizens.push_back(&citizen(i % 2 == 0 ? Vector3{0, 0, 0} : Vector3{0.5f, 0, 0}, genes));
    }
    everyLivingOwner();
}

TEST_F(BehaviorAISearchTest, TheGridIsBuiltOncePerStandstill) {
    crowd(20);
    PersonGrid& grid = world.service<PersonGrid>();
    engine(*citizens[0]).scanNeighbourhood();
    const std::size_t built = grid.rebuilds();
    for (GajoCitizen* c : citizens) engine(*c).scanNeighbourhood();
    EXPECT_EQ(grid.rebuilds(), built);
    citizens[4]->transform().setPosition({1.0f, 0.0f, 2.0f});
    engine(*citizens[0]).scanNeighbourhood();
    EXPECT_EQ(grid.rebuilds(), built + 1);
}

}  // namespace
}  // namespace crowd
