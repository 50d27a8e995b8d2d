/*
 * Owns a Detour crowd and gives it what it lacks: room that grows, quick adding, and filter slots
 * shared by agents with the same area mask. An agent is known by its slot index, which survives
 * growth because grow rebuilds each slot at the same place in a larger crowd. CrowdUpdate works
 * directly on the crowd's agents, so it is replaced whenever the crowd is. Growth also frees the
 * old agents, so a reference from agent() must not be kept across add or reserve.
 */
#include "platform/nav/agent_crowd.hpp"

#include <DetourCrowd.h>

#include <algorithm>
#include <type_traits>

#include "platform/core/debug.hpp"
#include "platform/nav/crowd_update.hpp"

namespace platform {

// The header declares polygon references as plain unsigned int to keep Detour's headers out of it,
// so the two types must be the same.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "Detour must use 32-bit polygon references");

namespace {

constexpr int InitialCapacity = 64;

// Shared by every AgentCrowd, and read at each update.
bool useReference = false;

void setAvoidanceQualities(dtCrowd& crowd) {
    // Adaptive sampling: more divisions, rings and depth give smoother, costlier avoidance.
    constexpr unsigned char Levels[AgentCrowd::QualityLevels][3] = {
        {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // Starts from the values dtCrowd::init puts in configuration 0, so this must run after init.
    // The levels then differ in their sampling counts alone.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    for (int i = 0; i < AgentCrowd::QualityLevels; ++i) {
        params.adaptiveDivs = Levels[i][0];
        params.adaptiveRings = Levels[i][1];
        params.adaptiveDepth = Levels[i][2];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

void copyVector(float* to, const float* from) { std::copy(from, from + 3, to); }

}  // namespace

int AgentCrowd::place(dtCrowd& crowd, int capacity, int& firstFree, const float* pos,
                      const dtCrowdAgentParams& params) {
    // dtCrowd::addAgent's own set-up, into the same slot (the lowest free one), found from
    // the lowest that may be free: Detour looks from the first slot at every add, which for
    // a crowd of 100,000 made at once is minutes.
    int index = firstFree;
    while (index < capacity && crowd.getAgent(index)->active) ++index;
    // A full crowd leaves firstFree as it was.
    if (index >= capacity) return -1;
    firstFree = index + 1;
    dtCrowdAgent& a = *crowd.getEditableAgent(index);
    // The parameters must be set before the search below, which reads the agent's filter type from
    // them.
    crowd.updateAgentParameters(index, &params);
    float nearest[3];
    dtPolyRef ref = 0;
    copyVector(nearest, pos);
    // A search can also succeed and find no polygon, leaving ref 0. Either way the agent still
    // takes the slot and is active, but in the invalid state.
    if (dtStatusFailed(crowd.getNavMeshQuery()->findNearestPoly(
            pos, crowd.getQueryHalfExtents(), crowd.getFilter(a.params.queryFilterType), &ref,
            nearest))) {
        copyVector(nearest, pos);
        ref = 0;
    }
    a.corridor.reset(ref, nearest);
    a.boundary.reset();
    a.partial = false;
    a.topologyOptTime = 0;
    a.targetReplanTime = 0;
    a.nneis = 0;
    std::fill(a.dvel, a.dvel + 3, 0.0f);
    std::fill(a.nvel, a.nvel + 3, 0.0f);
    std::fill(a.vel, a.vel + 3, 0.0f);
    copyVector(a.npos, nearest);
    a.desiredSpeed = 0;
    a.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    a.targetState = DT_CROWDAGENT_TARGET_NONE;
    a.active = true;
    return index;
}

void AgentCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

AgentCrowd::AgentCrowd(dtNavMesh& mesh, float maxAgentRadius)
    : mesh_(mesh), maxAgentRadius_(maxAgentRadius) {
    // Slot 0 is taken from the start by the mask with every bit set, which is why filtersUsed_
    // begins at 1. makeCrowd reads these masks, so they must be filled in first.
    filterMasks_.fill(0);
    filterMasks_[0] = -1;
    crowd_ = makeCrowd(InitialCapacity);
    capacity_ = InitialCapacity;
    if (crowd_)
        engineUpdate_ = std::make_unique<CrowdUpdate>(*crowd_, mesh_, capacity_, maxAgentRadius_);
}

AgentCrowd::~AgentCrowd() = default;

// Returns null when Detour cannot set up the crowd. The filters in use are written to the same
// slots again, because agents' parameters refer to filters by slot number.
AgentCrowd::CrowdPtr AgentCrowd::makeCrowd(int capacity) const {
    CrowdPtr crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, maxAgentRadius_, &mesh_)) return nullptr;
    setAvoidanceQualities(*crowd);
    for (int i = 0; i < filtersUsed_; ++i) {
        dtQueryFilter* f = crowd->getEditableFilter(i);
        f->setIncludeFlags(
            static_cast<unsigned short>(filterMasks_[static_cast<std::size_t>(i)] & 0xffff));
        f->setExcludeFlags(0);
    }
    return crowd;
}

// Moves the agents in two passes: the first fills every old slot in order, the second copies each
// agent's state and frees the slots that were empty. If the larger crowd cannot be made, the old
// one stays in use.
void AgentCrowd::grow(int capacity) {
    CrowdPtr next = makeCrowd(capacity);
    if (!next) return;
    dtCrowdAgentParams spare{};
    spare.radius = maxAgentRadius_;
    spare.height = 1.0f;
    spare.collisionQueryRange = 1.0f;
    spare.pathOptimizationRange = 1.0f;
    // Agents are added slot by slot so each keeps its index; free slots are freed again.
    int nextFree = 0;
    for (int i = 0; i < capacity_; ++i) {
        const dtCrowdAgent* old = crowd_->getAgent(i);
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        place(*next, capacity, nextFree, old->active ? old->npos : origin,
              old->active ? old->params : spare);
    }
    for (int i = 0; i < capacity_; ++i) {
        const dtCrowdAgent* old = crowd_->getAgent(i);
        if (!old->active) {
            next->removeAgent(i);
            continue;
        }
        dtCrowdAgent* moved = next->getEditableAgent(i);
        // The reset puts the corridor at the agent's polygon and position; the old path is then
        // laid over it, if there was one.
        moved->corridor.reset(old->corridor.getFirstPoly(), old->corridor.getPos());
        if (old->corridor.getPathCount() > 0)
            moved->corridor.setCorridor(old->corridor.getTarget(), old->corridor.getPath(),
                                        old->corridor.getPathCount());
        moved->boundary.reset();
        // The progress of a link crossing is kept in the CrowdUpdate that is about to be replaced,
        // so the agent goes back to walking from where it stands.
        moved->state = old->state == DT_CROWDAGENT_STATE_OFFMESH
                           ? static_cast<unsigned char>(DT_CROWDAGENT_STATE_WALKING)
                           : old->state;
        moved->partial = old->partial;
        moved->topologyOptTime = old->topologyOptTime;
        moved->desiredSpeed = old->desiredSpeed;
        copyVector(moved->npos, old->npos);
        copyVector(moved->dvel, old->dvel);
        copyVector(moved->nvel, old->nvel);
        copyVector(moved->vel, old->vel);
        moved->ncorners = old->ncorners;
        std::copy(old->cornerVerts, old->cornerVerts + DT_CROWDAGENT_MAX_CORNERS * 3,
                  moved->cornerVerts);
        std::copy(old->cornerFlags, old->cornerFlags + DT_CROWDAGENT_MAX_CORNERS,
                  moved->cornerFlags);
        std::copy(old->cornerPolys, old->cornerPolys + DT_CROWDAGENT_MAX_CORNERS,
                  moved->cornerPolys);
        // A search queued in the old crowd is queued again in the new one.
        moved->targetState =
            old->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH
                ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
                : old->targetState;
        moved->targetRef = old->targetRef;
        copyVector(moved->targetPos, old->targetPos);
        // The old reference belongs to the old search queue and means nothing in the new one.
        moved->targetPathqRef = DT_PATHQ_INVALID;
        moved->targetReplan = old->targetReplan;
        moved->targetReplanTime = old->targetReplanTime;
    }
    crowd_ = std::move(next);
    capacity_ = capacity;
    // Zero is a correct lower bound for any crowd; the next add scans up from there.
    firstFree_ = 0;
    // A fresh search queue, as the new dtCrowd has.
    engineUpdate_ = std::make_unique<CrowdUpdate>(*crowd_, mesh_, capacity_, maxAgentRadius_);
}

int AgentCrowd::add(const Vector3& position, const dtCrowdAgentParams& params) {
    if (!crowd_) return -1;
    // Doubles the room, from 64 to 128 and so on, so moving everyone stays rare. If growing fails,
    // place finds no slot and add returns -1.
    if (count_ >= capacity_) grow(capacity_ * 2);
    const float pos[3] = {position.x, position.y, position.z};
    int index = place(*crowd_, capacity_, firstFree_, pos, params);
    if (index >= 0) ++count_;
    return index;
}

void AgentCrowd::reserve(int capacity) {
    if (crowd_ && capacity > capacity_) grow(capacity);
}

void AgentCrowd::remove(int index) {
    // An index out of range or already free is ignored, so count_ drops once for each agent.
    if (!crowd_ || index < 0 || index >= capacity_ || !crowd_->getAgent(index)->active) return;
    crowd_->removeAgent(index);
    // Lowering the mark keeps the rule that no slot below it is free.
    firstFree_ = std::min(firstFree_, index);
    --count_;
}

dtCrowdAgent& AgentCrowd::agent(int index) { return *crowd_->getEditableAgent(index); }
const dtCrowdAgent& AgentCrowd::agent(int index) const { return *crowd_->getEditableAgent(index); }

void AgentCrowd::setParams(int index, const dtCrowdAgentParams& params) {
    crowd_->updateAgentParameters(index, &params);
}

// Finds the slot already used for this mask, or takes the next one. Slots are not given back, so
// the limit counts different masks over the crowd's whole life.
unsigned char AgentCrowd::filterFor(int areaMask) {
    for (int i = 0; i < filtersUsed_; ++i)
        if (filterMasks_[static_cast<std::size_t>(i)] == areaMask)
            return static_cast<unsigned char>(i);
    if (filtersUsed_ == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!filterWarningGiven_)
            Debug::logWarning(
                "NavMeshAgent: more than 16 different area masks; the others walk every area");
        filterWarningGiven_ = true;
        // With no slot left, the agent gets the filter that allows every area; the warning is
        // given once per crowd.
        return 0;
    }
    const int slot = filtersUsed_++;
    filterMasks_[static_cast<std::size_t>(slot)] = areaMask;
    dtQueryFilter* f = crowd_->getEditableFilter(slot);
    // Detour's area flags are 16 bits wide, so the upper half of the mask is dropped; -1 becomes
    // 0xffff.
    f->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f->setExcludeFlags(0);
    return static_cast<unsigned char>(slot);
}

const dtQueryFilter& AgentCrowd::filter(unsigned char slot) const {
    return *crowd_->getFilter(slot);
}

bool AgentCrowd::requestMoveTarget(int index, unsigned int polygon, const Vector3& position) {
    const float pos[3] = {position.x, position.y, position.z};
    return crowd_->requestMoveTarget(index, polygon, pos);
}

void AgentCrowd::resetMoveTarget(int index) { crowd_->resetMoveTarget(index); }

void AgentCrowd::update(float deltaTime) {
    // This also covers a crowd that could not be created: its count stays 0, so the missing
    // updater is not touched.
    if (count_ == 0) return;
    if (useReference)
        crowd_->update(deltaTime, nullptr);
    else
        engineUpdate_->update(deltaTime);
}

void AgentCrowd::setReferenceUpdate(bool reference) { useReference = reference; }
bool AgentCrowd::referenceUpdate() { return useReference; }
void AgentCrowd::resetClassWide() { useReference = false; }

}  // namespace platform
