/*
 * Finds one citizen's possible partners and counts the persons around it, reading a person grid
 * and the citizen registry. NeighbourScan::of first takes the nearest prey and mate among free
 * citizens, then trades a partner standing in a crowd for another compatible citizen. Besides the
 * partners, the result records what it was based on: the position and distances used, the reach of
 * the search, the crowd circles and how much of the scene order was read. If grid and registry
 * disagree, the result is marked inconsistent and the crowding step is skipped.
 */
#include "crowd/behaviour/neighbour_scan.hpp"

#include <algorithm>
#include <limits>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_checks.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/person_grid.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {

namespace {

using platform::Vector3;

// Crowding: more than this many persons around the chosen partner sends the citizen to
// another one.
constexpr int kCrowdLimit = 5;

// Gives 0 when the walker, navigation or agent is missing. The crowd circle then has radius 0, no
// distance is below it, and the partner is kept.
float agentRadius(const GajoCitizen& g) {
    const WalkerAI* walker = g.walker.get();
    const Navigation* navigation = walker ? walker->Navigation() : nullptr;
    const platform::NavMeshAgent* agent = navigation ? navigation->agent() : nullptr;
    return agent ? agent->radius() : 0.0f;
}

// The nearest qualifying citizens, as a pass over the registry in order would find them.
void nearestCitizens(NeighbourScan& s, const PersonGrid& grid, const GajoCitizen& o,
                     const Genome& own) {
    // Marks that no partner has been found yet.
    constexpr int kNone = std::numeric_limits<int>::max();
    int preyIndex = kNone;
    int mateIndex = kNone;
    unsigned interacting = 0;
    unsigned neighbours = 0;
    const Vector3 here = s.here;
    const float hitReach = o.hitDistance + 1.0f;
    const float proxemia = o.proxemia;
    const float countReach = std::max(hitReach, proxemia);
    // Evaluated again on each call, so the search can narrow as partners turn up. With countReach
    // 3, prey at 8 and mate at 12 it gives 12; a mate found at 5 brings it down to 8.
    const auto reach = [&] { return std::max({countReach, s.preyDistance, s.mateDistance}); };
    // Equal distances go to the lower registry index, so the result does not depend on the order
    // in which the grid visits persons: at 4.0, index 3 replaces index 7 but not the reverse. The
    // kNone test stops a citizen at exactly the starting distance from counting as a tie.
    const auto better = [](float d, int index, float best, int bestIndex) {
        return d < best || (d == best && bestIndex != kNone && index < bestIndex);
    };
    const auto& registry = CitizenFactory::listaGajos;
    grid.visitOutward(here, reach, [&](const PersonGrid::Person& person) {
        if (person.registryIndex < 0) return;
        // Measured first, from what the grid holds: one beyond every reach is neither counted
        // nor nearer, and its own state need not be read.
        const float d = Vector3::distance(here, PersonGrid::positionNow(person));
        // Strict against the partner distances, because a citizen at an equal distance may still
        // win on its index.
        if (d >= countReach && d > s.preyDistance && d > s.mateDistance) return;
        const auto index = static_cast<std::size_t>(person.registryIndex);
        GajoCitizen* other = index < registry.size() ? registry[index].get() : nullptr;
        if (other != person.asCitizen) {
            // A slot now held by a different citizen means the registry has changed since the grid
            // was filled. An empty or vanished slot is just skipped.
            if (other) s.consistent = false;
            return;
        }
        if (!other || other->id == o.id || !alive(other)) return;
        const InteractionHandler* handler =
            other->behavior ? other->behavior->Interacao() : nullptr;
        // A citizen in an interaction cannot be chosen as partner, but it still adds to both
        // counts below.
        const bool free = handler == nullptr || !handler->isInteracting;
        if (free) {
            const Genome& theirs = genomeOf(*other);
            // The distance is tested before the genes, so genomes are compared just for candidates
            // that would win. Prey and mate are judged separately, and one citizen may become
            // both.
            if (better(d, person.registryIndex, s.preyDistance, preyIndex) &&
                BehaviorAI::isPrey(own, theirs)) {
                s.prey = other;
                s.preyDistance = d;
                preyIndex = person.registryIndex;
            }
            if (better(d, person.registryIndex, s.mateDistance, mateIndex) &&
                BehaviorAI::isMate(own, theirs)) {
                s.mate = other;
                s.mateDistance = d;
                mateIndex = person.registryIndex;
            }
        }
        if (d < hitReach) ++interacting;
        if (d < proxemia) ++neighbours;
    });
    // Taken after the visit, when the partner distances are final.
    s.reach = reach();
    // Byte counters, as they would wrap counting one by one.
    s.interacting = static_cast<std::uint8_t>(interacting);
    // 260 neighbours are stored as 4.
    s.neighbours = static_cast<std::uint8_t>(neighbours);
}

// Crowding: a partner surrounded by many persons is traded for the last compatible citizen,
// in the scene's order of persons, seen outside that circle.
void avoidCrowdedPartners(NeighbourScan& s, const PersonGrid& grid, const GajoCitizen& o,
                          const Genome& own, int peopleLayer) {
    GajoCitizen* mate = s.mate;
    GajoCitizen* prey = s.prey;
    if (!mate && !prey) return;
    // Five radii of the searching citizen's own agent, not of the partner's.
    const float crowdRadius = 5.0f * agentRadius(o);
    s.crowdRadius = crowdRadius;
    // What a scene lookup of persons sees, on the persons' layer.
    const auto counted = [peopleLayer](const PersonGrid::Person& person) {
        const platform::GameObject& object = person.gajo->gameObject();
        return !person.gajo->destroyQueued() && object.activeInHierarchy() &&
               object.layer() == peopleLayer;
    };
    const auto crowdAround = [&](const GajoCitizen& partner) {
        const Vector3 centre = partner.transform().position();
        // Runs at most twice per scan, once for the mate and once for the prey, and records each
        // centre before counting.
        s.crowdCentres[static_cast<std::size_t>(s.crowdCentreCount++)] = centre;
        int crowd = 0;
        grid.visitOutward(
            centre, [crowdRadius] { return crowdRadius; },
            [&](const PersonGrid::Person& person) {
                // Persons that are not citizens count here too, although lastOutside cannot pick
                // them. Neither the partner nor the searching citizen is excluded.
                if (Vector3::distance(PersonGrid::positionNow(person), centre) < crowdRadius &&
                    counted(person))
                    ++crowd;
            });
        return crowd;
    };
    const auto lastOutside = [&](const GajoCitizen& partner,
                                 bool (*test)(const Genome&, const Genome&)) {
        const Vector3 centre = partner.transform().position();
        const auto& persons = grid.inSceneOrder();
        GajoCitizen* found = nullptr;
        std::array<std::size_t, 2> from{};
        // Walks backwards, so the first match is the last one in scene order and the search can
        // stop there. Without a match the partner becomes null.
        for (auto it = persons.rbegin(); it != persons.rend(); ++it) {
            const PersonGrid::Person& person = **it;
            if (!person.asCitizen ||
                Vector3::distance(PersonGrid::positionNow(person), centre) < crowdRadius ||
                !counted(person) || !test(own, genomeOf(*person.asCitizen)))
                continue;
            found = person.asCitizen;
            from = {person.objectOrder, person.componentOrder};
            break;
        }
        // Keeps the earliest place from which the scene order was read: {40, 1} and {12, 0} give
        // {12, 0}. With no match, from stays {0, 0}, which stands for the whole list.
        s.tailFrom = s.readTail ? std::min(s.tailFrom, from) : from;
        s.readTail = true;
        return found;
    };
    // Five persons in the circle leave the partner in place; the sixth triggers the trade.
    if (mate && crowdAround(*mate) > kCrowdLimit) s.mate = lastOutside(*mate, &BehaviorAI::isMate);
    if (prey && crowdAround(*prey) > kCrowdLimit) s.prey = lastOutside(*prey, &BehaviorAI::isPrey);
}

}  // namespace

// Returns a reference in both cases: to the citizen's own genome, or to one static default genome
// that outlives every caller when there is no DNA.
const Genome& genomeOf(const GajoCitizen& g) {
    static const Genome none;
    const DNA* dna = g.blueprint.get();
    return dna ? dna->dna : none;
}

NeighbourScan NeighbourScan::of(const PersonGrid& grid, const GajoCitizen& o, const Vector3& here,
                                const Genome& own, int peopleLayer) {
    NeighbourScan s;
    s.here = here;
    s.hitDistance = o.hitDistance;
    s.proxemia = o.proxemia;
    nearestCitizens(s, grid, o, own);
    // The crowding step starts from the partners found above, so it is left out when those cannot
    // be relied on; check consistent before using the result.
    if (s.consistent) avoidCrowdedPartners(s, grid, o, own, peopleLayer);
    return s;
}

}  // namespace crowd
