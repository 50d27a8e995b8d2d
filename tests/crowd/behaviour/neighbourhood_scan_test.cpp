// The neighbourhood scan searches the person grid nearest first and stops early; it must
// find what one pass over the whole registry in order finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour_scene.hpp"
#include "crowd/behaviour/behavior_ai.hpp"

namespace crowd {
namespace {

using platform::Random;
using platform::Vector3;
using State = GajoCitizen::GajoState;

struct Found {
    const GajoCitizen* prey = nullptr;
    const GajoCitizen* mate = nullptr;
    float preyDistance = BehaviorAI::kNoDistance;
    float mateDistance = BehaviorAI::kNoDistance;
    int interacting = 0;
    int neighbours = 0;
};

// The citizens' part of the search as a pass over the registry: the strictly nearer one
// replaces, so the first in registry order wins a tie.
Found passOverTheRegistry(const GajoCitizen& own) {
    Found f;
    const Vector3 here = own.transform().position();
    const Genome& genome = own.blueprint->dna;
    for (const auto& entry : CitizenFactory::listaGajos) {
        const GajoCitizen* other = entry.get();
        if (!other || other == &own || other->iEstado != State::VIVO) continue;
        const float d = Vector3::distance(here, other->transform().position());
        if (!other->behavior->Interacao()->isInteracting) {
            if (d < f.preyDistance && BehaviorAI::isPrey(genome, other->blueprint->dna)) {
                f.prey = other;
                f.preyDistance = d;
            }
            if (d < f.mateDistance && BehaviorAI::isMate(genome, other->blueprint->dna)) {
                f.mate = other;
                f.mateDistance = d;
            }
        }
        if (d < own.hitDistance + 1.0f) ++f.interacting;
        if (d < own.proxemia) ++f.neighbours;
    }
    return f;
}

class NeighbourhoodScanTest : public test_support::BehaviourScene {
  protected:
    // Spots drawn in a square of side `spread`, each `pileShare` of them on one of a few
    // piles (where every distance ties), genes drawn so that prey and mates are both rare
    // and common; some citizens dead, some linked.
    void populate(int count, float spread, float pileShare) {
        std::vector<Vector3> piles;
        for (int i = 0; i < 3; ++i)
            piles.push_back({Random::range(0.0f, spread), 0.0f, Random::range(0.0f, spread)});
        for (int i = 0; i < count; ++i) {
            const bool piled = Random::value() < pileShare;
            const Vector3 at = piled ? piles[static_cast<std::size_t>(Random::range(0, 3))]
                                     : Vector3{Random::range(0.0f, spread), 0.0f,
                                               Random::range(0.0f, spread)};
            std::array<int, 6> genes{};
            for (int& g : genes) g = Random::value() < 0.5f ? 1 : 0;
            GajoCitizen& c = citizen(at, genes);
            const float fate = Random::value();
            if (fate < 0.1f) c.iEstado = State::ZOMBIE;
            else if (fate < 0.25f) handler(c).isInteracting = true;
            made.push_back(&c);
        }
        for (int i = 0; i < count / 10; ++i)
            person({Random::range(0.0f, spread), 0.0f, Random::range(0.0f, spread)});
    }

    void expectEveryScanAsThePass() {
        for (GajoCitizen* c : made) {
            if (c->iEstado != State::VIVO) continue;
            BehaviorAI& e = engine(*c);
            e.scanNeighbourhood();
            const Found want = passOverTheRegistry(*c);
            SCOPED_TRACE("citizen " + std::to_string(c->id));
            ASSERT_EQ(e.distanceToClosestPrey, want.preyDistance);
            ASSERT_EQ(e.distanceToClosestMate, want.mateDistance);
            ASSERT_EQ(c->bInteractingNeighbours, static_cast<std::uint8_t>(want.interacting));
            ASSERT_EQ(c->bNumNeighbours, static_cast<std::uint8_t>(want.neighbours));
            // The crowding correction may trade a partner away; an untraded one is the pass's.
            if (e.closestPrey && want.prey &&
                Vector3::distance(e.closestPrey->transform().position(),
                                  want.prey->transform().position()) == 0.0f &&
                e.closestPrey.get() != want.prey)
                ADD_FAILURE() << "prey tie broken against the registry order";
            if (e.closestMate && want.mate &&
                Vector3::distance(e.closestMate->transform().position(),
                                  want.mate->transform().position()) == 0.0f &&
                e.closestMate.get() != want.mate)
                ADD_FAILURE() << "mate tie broken against the registry order";
        }
    }

    std::vector<GajoCitizen*> made;
};

TEST_F(NeighbourhoodScanTest, FindsWhatAPassOverTheRegistryFinds) {
    const struct {
        const char* what;
        unsigned seed;
        int count;
        float spread;
        float pileShare;
    } cases[] = {
        {"spread thin: the nearest are far", 21, 60, 120.0f, 0.0f},
        {"a dense square", 22, 150, 15.0f, 0.0f},
        {"piles: every distance ties", 23, 150, 30.0f, 0.7f},
        {"piles in a wide town", 24, 120, 200.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Random::initState(c.seed);
        populate(c.count, c.spread, c.pileShare);
        expectEveryScanAsThePass();
        // Some walk off; the grid follows and the scans still agree.
        for (std::size_t i = 0; i < made.size(); i += 7)
            made[i]->transform().setPosition(
                {Random::range(0.0f, c.spread), 0.0f, Random::range(0.0f, c.spread)});
        expectEveryScanAsThePass();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace crowd
