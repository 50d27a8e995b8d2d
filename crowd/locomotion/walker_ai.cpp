/*
 * Ties a walking person's navigation, gait and animator together and keeps the circular tour of
 * goal points it follows. myawake comes first, since it creates the components the other methods
 * reach through; init then attaches the citizen, and initializeGoalPoints builds the tour from the
 * factory's anchors. Moving along the tour only updates preferedPosition; the agent changes course
 * when target is written. Walkers share one list of anchor positions for as long as the anchors
 * stay put.
 */
#include "crowd/locomotion/walker_ai.hpp"

#include <string>

#include "crowd/locomotion/gait.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {

using platform::Vector3;

WalkerAI::WalkerAI() {
    // The name must match the string init uses to cancel and schedule the check.
    registerOperation("checkIfIsInSamePlaceForTooLong",
                      [this] { checkIfIsInSamePlaceForTooLong(); });
}

void WalkerAI::Owner(GajoCitizen* value) { _owner.reset(value); }

void WalkerAI::Animacao(platform::Animator* value) { _animator.reset(value); }

void WalkerAI::myawake() {
    crowd::Navigation* navigation = getComponent<crowd::Navigation>();
    if (!navigation) navigation = &addComponent<crowd::Navigation>();
    _navigation.reset(navigation);
    navigation->parent(this);
    navigation->init();

    // Unlike the navigation, the gait is added without looking for an existing one, so myawake is
    // meant to run once per walker.
    crowd::Gait& gait = addComponent<crowd::Gait>();
    _gait.reset(&gait);
    gait.parent(this);

    _animator.reset(getComponent<platform::Animator>());
}

void WalkerAI::init(GajoCitizen& g) {
    _owner.reset(&g);
    // A rebirth calls this again; one schedule is enough.
    cancelInvoke("checkIfIsInSamePlaceForTooLong");
    invokeRepeating("checkIfIsInSamePlaceForTooLong", 1.0f, 4.0f);
}

// Scheduled for every citizen but without effect: a citizen that has stopped is set walking
// again by its navigation's per-frame step.
void WalkerAI::checkIfIsInSamePlaceForTooLong() {}

namespace {

// The anchors' positions as the last walker took them, for the next to share while the
// anchors stand where they stood.
std::shared_ptr<const std::vector<Vector3>>& lastAnchorPoints() {
    static std::shared_ptr<const std::vector<Vector3>> points;
    return points;
}

// Returns the cached list if it still matches the anchors, else builds a new one. k counts the
// filled slots passed so far and so is the index into the cached list.
std::shared_ptr<const std::vector<Vector3>> sharedAnchorPoints() {
    const auto& anchors = CitizenFactory::anchors_Production;
    auto& last = lastAnchorPoints();
    std::size_t k = 0;
    bool same = last != nullptr;
    for (const auto& anchor : anchors) {
        if (!same) break;
        if (!anchor) continue;
        same = k < last->size() && (*last)[k] == anchor->transform().position();
        ++k;
    }
    // The count has to match too: with three cached points and the last anchor gone, the two left
    // compare equal but k ends at 2, so the list is rebuilt.
    if (same && k == last->size()) return last;
    // A fresh vector replaces the old one instead of changing it, so whoever still holds the old
    // list sees no change.
    auto points = std::make_shared<std::vector<Vector3>>();
    for (const auto& anchor : anchors)
        if (anchor) points->push_back(anchor->transform().position());
    last = std::move(points);
    return last;
}

}  // namespace

void WalkerAI::resetClassWide() { lastAnchorPoints().reset(); }

void WalkerAI::initializeGoalPoints() {
    const auto& anchors = CitizenFactory::anchors_Production;
    // At least one filled slot is required: it guarantees a non-empty tour, on which the modulo
    // and the indexing below depend. On failure the walker's fields stay as they were.
    bool anyAnchor = false;
    for (const auto& anchor : anchors) anyAnchor = anyAnchor || bool(anchor);
    if (!anyAnchor) {
        platform::Debug::logError(
            "WalkerAI - initialize Goal Points - there are no anchors: add a scene object that "
            "carries the PopulationManager and give it at least one anchor");
        return;
    }
    // An empty anchor slot has no position and adds no goal point.
    if (goalPoints.empty()) {
        goalPoints.adopt(sharedAnchorPoints());
    } else {
        // A tour that already has points is extended, not replaced: a second call with five filled
        // anchors leaves ten points.
        for (const auto& anchor : anchors)
            if (anchor) goalPoints.push_back(anchor->transform().position());
    }

    const int count = static_cast<int>(anchors.size());
    // The two draws are independent, so the first goal and the cemetery may be the same anchor. i
    // is an index into the tour, while j is one into the anchor list and can hit an empty slot.
    const int i = platform::Random::range(0, count);
    const int j = platform::Random::range(0, count);

    // With empty anchor slots the tour is shorter than the anchor list; a draw past its end
    // wraps around it.
    currentGoalPoint = i % static_cast<int>(goalPoints.size());
    // With five slots of which two are empty, the tour has three points and a draw of 4 gives 4 %
    // 3 = 1.
    preferedPosition = goalPoints[static_cast<std::size_t>(currentGoalPoint)];

    if (const platform::GameObject* cemetery = anchors[static_cast<std::size_t>(j)].get()) {
        cemiterio = cemetery->transform().position();
    } else {
        platform::Debug::logError("WalkerAI - initialize Goal Points - Cemitery is null");
        // A zombie still needs somewhere on the tour to walk to.
        cemiterio = preferedPosition;
    }
}

void WalkerAI::getNextGoalPoint() {
    if (goalPoints.empty()) {
        std::string message = "Nao tem goal points!!! ";
        if (GajoCitizen* owner = _owner.get())
            message +=
                std::to_string(owner->id) + std::string(GajoCitizen::stateName(owner->iEstado));
        platform::Debug::logError(message);
        return;
    }
    // Steps round the tour in order: with three points, index 2 is followed by 0. The agent's
    // destination is not touched here.
    ++currentGoalPoint;
    if (currentGoalPoint >= static_cast<int>(goalPoints.size())) currentGoalPoint = 0;
    preferedPosition = goalPoints[static_cast<std::size_t>(currentGoalPoint)];
}

Vector3 WalkerAI::target() const {
    const platform::NavMeshAgent* agent = this->agent();
    // Zero stands for a missing agent, so a caller can't tell it from a destination at the origin.
    return agent ? agent->destination() : Vector3::zero();
}

void WalkerAI::target(const Vector3& value) {
    platform::NavMeshAgent* agent = this->agent();
    if (agent && agent->isActiveAndEnabled()) agent->setDestination(value);
}

platform::NavMeshAgent* WalkerAI::agent() const {
    // The fallback serves a walker whose navigation does not exist yet, holds no agent or has been
    // released by die.
    if (crowd::Navigation* navigation = _navigation.get())
        if (platform::NavMeshAgent* held = navigation->agent()) return held;
    return getComponent<platform::NavMeshAgent>();
}

// Takes the walker apart: each component is detached or told to die before the world destroys it,
// and the refs are then cleared so the accessors return null. A second call finds both refs empty
// and destroys nothing. The tour and the stored positions are kept.
void WalkerAI::die() {
    if (crowd::Navigation* navigation = _navigation.get()) {
        navigation->parent(nullptr);
        navigation->agent(nullptr);
        world().destroy(*navigation);
    }
    _navigation.reset();
    if (crowd::Gait* gait = _gait.get()) {
        gait->die();
        world().destroy(*gait);
    }
    _gait.reset();
    _owner.reset();
    _animator.reset();
}

}  // namespace crowd
