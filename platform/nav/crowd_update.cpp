/*
 * Advances the agents of a dtCrowd by one time step, working on its agent array directly. Paths
 * are checked and searched first, then neighbours and corners are found, then a velocity is
 * chosen, applied and corrected for overlaps. Steps that run on several threads write just the
 * agent they are handling and fields that no other thread reads in that step; steps that share a
 * queue, a buffer or a budget run on one thread in agent order. Agents on off-mesh links leave the
 * walking steps and are moved by crossLinks. The object is tied to one crowd and its capacity.
 */
#include "platform/nav/crowd_update.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cstring>

#include "platform/threads/threads.hpp"

namespace platform {

namespace {

// DetourCrowd's own sizes and thresholds: the same values give the same walks.
constexpr int SearchNodes = 512;        // a mesh query's nodes
// Larger than a thread's own query, because these searches run on over many updates and may cross
// the whole mesh.
constexpr int QueueSearchNodes = 4096;  // the long-search queue's nodes
// Sizes the queue's results and pathResult_ alike, and caps the corridor joined together in
// runSearchQueue.
constexpr int MaxPathResult = 256;
constexpr int MaxAvoidanceCircles = 6;
constexpr int MaxAvoidanceSegments = 8;
// Serves twice in checkPath: how many polygons ahead are tested, and how short a path must be to
// count as near its end.
constexpr int CheckLookahead = 10;
constexpr float TargetReplanDelay = 1.0f;  // seconds
constexpr int QuickSearchIterations = 20;
constexpr int QuickSearchPolygons = 32;
constexpr int QueuedSearchesPerFrame = 8;
// One budget per update for the whole queue, not for each search, so a long search may take
// several updates.
constexpr int QueueIterationsPerFrame = 100;
constexpr float TopologyInterval = 0.5f;  // seconds
constexpr int TopologyAgentsPerFrame = 1;
// The agent itself may be among these, since its own square is in the grid.
constexpr int GridQueryLimit = 32;
constexpr float CollisionResolveFactor = 0.7f;
constexpr int CollisionIterations = 4;

bool walking(const dtCrowdAgent& a) { return a.state == DT_CROWDAGENT_STATE_WALKING; }

// True for a failed target too: such an agent still steers along the corridor it has. A velocity
// target has no path.
bool followsPath(const dtCrowdAgent& a) {
    return a.targetState != DT_CROWDAGENT_TARGET_NONE &&
           a.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Keeps the queue sorted by a time, the longest first, at most maxCount long.
template <class Time>
int addByLongestTime(dtCrowdAgent* agent, dtCrowdAgent** queue, int count, int maxCount,
                     Time time) {
    // A newcomer that waited no longer than the last entry goes to the end, or is turned away when
    // the queue is full. With waits of 5 and 3 queued, a 4 lands between them.
    int slot = count;
    if (count > 0 && !(time(agent) <= time(queue[count - 1]))) {
        int i = 0;
        while (i < count && !(time(agent) >= time(queue[i]))) ++i;
        const int target = i + 1;
        // Limits the shift to the room there is, so a full queue loses its last entry. With room
        // for one, nothing is shifted and the newcomer simply replaces the entry.
        const int moved = std::min(count - i, maxCount - target);
        if (moved > 0) std::memmove(&queue[target], &queue[i], sizeof(dtCrowdAgent*) * moved);
        slot = i;
    } else if (count >= maxCount) {
        return count;
    }
    queue[slot] = agent;
    return std::min(count + 1, maxCount);
}

// Keeps the neighbours sorted by distance, the nearest first.
int addNeighbour(int index, float distance, dtCrowdNeighbour* neighbours, int count) {
    constexpr int Max = DT_CROWDAGENT_MAX_NEIGHBOURS;
    dtCrowdNeighbour* slot = nullptr;
    if (count == 0) {
        slot = &neighbours[count];
    } else if (distance >= neighbours[count - 1].dist) {
        // The list is full and this one is no nearer than the farthest kept, so it is dropped.
        if (count >= Max) return count;
        slot = &neighbours[count];
    } else {
        int i = 0;
        while (i < count && !(distance <= neighbours[i].dist)) ++i;
        const int target = i + 1;
        // When the list is full, the farthest neighbour falls off the end.
        const int moved = std::min(count - i, Max - target);
        if (moved > 0)
            std::memmove(&neighbours[target], &neighbours[i], sizeof(dtCrowdNeighbour) * moved);
        slot = &neighbours[i];
    }
    slot->idx = index;
    slot->dist = distance;
    return std::min(count + 1, Max);
}

// Looks at the last corner alone, because findCorners ends its list at an off-mesh link. Height is
// ignored, and squares are compared to save a root.
bool nearLink(const dtCrowdAgent& a, float radius) {
    if (a.ncorners == 0) return false;
    if (!(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) return false;
    return dtVdist2DSqr(a.npos, &a.cornerVerts[(a.ncorners - 1) * 3]) < radius * radius;
}

// The distance left to the path's end, at most range. When the last known corner is not the end,
// the full range is returned, so the agent does not slow down at a mere turn.
float distanceToGoal(const dtCrowdAgent& a, float range) {
    if (a.ncorners == 0) return range;
    if (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)
        return dtMin(dtVdist2D(a.npos, &a.cornerVerts[(a.ncorners - 1) * 3]), range);
    return range;
}

// Towards the first corner, bent towards the second so turns start early.
void smoothSteerDirection(const dtCrowdAgent& a, float* dir) {
    if (a.ncorners == 0) {
        dtVset(dir, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float* p0 = &a.cornerVerts[0];
    // With a single corner both points are the same, and the result is simply the direction to it.
    const float* p1 = &a.cornerVerts[dtMin(1, a.ncorners - 1) * 3];
    float dir0[3];
    float dir1[3];
    dtVsub(dir0, p0, a.npos);
    dtVsub(dir1, p1, a.npos);
    dir0[1] = 0.0f;
    dir1[1] = 0.0f;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    // Skips the division when the second corner is practically where the agent stands.
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    // Half of len0 along the second direction is taken off the first. With corners 2 ahead and
    // then 2 to the right, (0, 2) becomes about (-0.71, 1.29), so the agent swings to the outside
    // of the turn before it is normalised.
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0.0f;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void straightSteerDirection(const dtCrowdAgent& a, float* dir) {
    if (a.ncorners == 0) {
        dtVset(dir, 0.0f, 0.0f, 0.0f);
        return;
    }
    dtVsub(dir, &a.cornerVerts[0], a.npos);
    dir[1] = 0.0f;
    dtVnormalize(dir);
}

// How far t has come from t0 to t1, held between 0 and 1. The two ends must differ.
float tween(float t, float t0, float t1) { return dtClamp((t - t0) / (t1 - t0), 0.0f, 1.0f); }

// Drops the link to a running search, so its result is not picked up later. The corridor is kept:
// targetReplan tells quickSearch to build on it.
void requestReplan(dtCrowdAgent& a) {
    a.targetPathqRef = DT_PATHQ_INVALID;
    a.targetReplan = true;
    a.targetState = a.targetRef ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_REQUESTING)
                                : static_cast<unsigned char>(DT_CROWDAGENT_TARGET_FAILED);
}

}  // namespace

// The working memory of one thread. A mesh query and an avoidance query both keep state between
// calls, so two threads must not use the same one.
struct CrowdUpdate::Scratch {
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    struct AvoidanceDeleter {
        void operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }
    };
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query{dtAllocNavMeshQuery()};
    std::unique_ptr<dtObstacleAvoidanceQuery, AvoidanceDeleter> avoidance{
        dtAllocObstacleAvoidanceQuery()};

    explicit Scratch(dtNavMesh& mesh) {
        query->init(&mesh, SearchNodes);
        avoidance->init(MaxAvoidanceCircles, MaxAvoidanceSegments);
    }
};

// Keeps a pointer to the crowd's first agent and one crossing record per slot. Both fit this crowd
// and capacity alone, so a larger crowd needs a new CrowdUpdate.
CrowdUpdate::CrowdUpdate(dtCrowd& crowd, dtNavMesh& mesh, int capacity, float maxAgentRadius)
    : crowd_(crowd),
      mesh_(mesh),
      capacity_(capacity),
      agents_(crowd.getEditableAgent(0)),
      crossings_(static_cast<std::size_t>(capacity)),
      pathResult_(MaxPathResult),
      grid_(capacity * 4, maxAgentRadius * 3.0f),
      searches_(std::make_unique<dtPathQueue>()) {
    active_.reserve(static_cast<std::size_t>(capacity));
    searches_->init(MaxPathResult, QueueSearchNodes, &mesh_);
}

CrowdUpdate::~CrowdUpdate() = default;

// The slot number from the agent's place in the array; the pointer must come from this crowd.
int CrowdUpdate::agentIndex(const dtCrowdAgent* agent) const {
    return static_cast<int>(agent - agents_);
}

// Adds one Scratch for each thread and never takes any away. It runs before the parallel steps,
// which index the list while it must not grow.
void CrowdUpdate::ensureScratch() {
    const auto wanted = static_cast<std::size_t>(Threads::count());
    while (scratch_.size() < wanted) scratch_.push_back(std::make_unique<Scratch>(mesh_));
}

void CrowdUpdate::update(float deltaTime) {
    ensureScratch();
    active_.clear();
    // Rebuilt every update, in slot order, so the steps that run in turn handle the agents in the
    // same order each time.
    for (int i = 0; i < capacity_; ++i)
        if (agents_[i].active) active_.push_back(&agents_[i]);

    // Paths come before the queue, so an agent whose quick search falls short can be queued in
    // this same update.
    planPaths(deltaTime);
    runSearchQueue();
    optimizeTopology(deltaTime);
    findNeighboursAndCorners();
    // Needs the corners just found, and must come before steering so that agents stepping onto a
    // link are left out of it.
    enterLinks();
    steer();
    // Reads the neighbours' desired velocities, so steering must be finished for everyone first.
    avoid();
    integrate(deltaTime);
    resolveCollisions();
    crossLinks(deltaTime);
}

// Each agent checks its path and position and, when asked for a new target, searches a
// little way towards it; both touch that agent alone.
void CrowdUpdate::planPaths(float deltaTime) {
    Threads::forRanges(static_cast<int>(active_.size()), [&](int begin, int end, int slot) {
        dtNavMeshQuery& query = *scratch_[static_cast<std::size_t>(slot)]->query;
        for (int i = begin; i < end; ++i) {
            dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
            checkPath(a, deltaTime, query);
            // Tested after checkPath, which may just have made the agent invalid or asked for a
            // new search. An agent on a link can search here too, although checkPath passes it by.
            if (a.state != DT_CROWDAGENT_STATE_INVALID && followsPath(a) &&
                a.targetState == DT_CROWDAGENT_TARGET_REQUESTING)
                quickSearch(a, query);
        }
    });
}

void CrowdUpdate::checkPath(dtCrowdAgent& a, float deltaTime, dtNavMeshQuery& query) {
    if (!walking(a)) return;
    // This clock has two uses: the delay before a short path is searched again, and the waiting
    // time that orders the search queue.
    a.targetReplanTime += deltaTime;
    bool replan = false;
    const dtQueryFilter* filter = crowd_.getFilter(a.params.queryFilterType);
    const float* extents = crowd_.getQueryHalfExtents();

    // The agent's own polygon first: when it is gone, the agent moves to the nearest one.
    float agentPos[3];
    dtPolyRef agentRef = a.corridor.getFirstPoly();
    dtVcopy(agentPos, a.npos);
    if (!query.isValidPolyRef(agentRef, filter)) {
        float nearest[3];
        dtVcopy(nearest, agentPos);
        agentRef = 0;
        query.findNearestPoly(a.npos, extents, filter, &agentRef, nearest);
        dtVcopy(agentPos, nearest);
        if (!agentRef) {
            // There is no polygon nearby, so the agent is left invalid with an empty corridor, and
            // the walking steps skip it.
            a.corridor.reset(0, agentPos);
            a.partial = false;
            a.boundary.reset();
            a.state = DT_CROWDAGENT_STATE_INVALID;
            return;
        }
        // Puts the new polygon at the front of the corridor without throwing the rest away; the
        // replan below then repairs the path.
        a.corridor.fixPathStart(agentRef, agentPos);
        a.boundary.reset();
        dtVcopy(a.npos, agentPos);
        replan = true;
    }
    if (!followsPath(a)) return;

    // Then the target's polygon.
    if (a.targetState != DT_CROWDAGENT_TARGET_FAILED) {
        if (!query.isValidPolyRef(a.targetRef, filter)) {
            float nearest[3];
            dtVcopy(nearest, a.targetPos);
            // Cleared first, so a search that finds nothing leaves 0, which the test below takes
            // as no target.
            a.targetRef = 0;
            query.findNearestPoly(a.targetPos, extents, filter, &a.targetRef, nearest);
            dtVcopy(a.targetPos, nearest);
            replan = true;
        }
        if (!a.targetRef) {
            // The target has nowhere to go on the mesh. The corridor shrinks to the agent's
            // polygon, and setting NONE also cancels the replan noted just above.
            a.corridor.reset(agentRef, agentPos);
            a.partial = false;
            a.targetState = DT_CROWDAGENT_TARGET_NONE;
        }
    }

    // Tests the next ten polygons at most; damage further along is noticed as the agent gets
    // closer.
    if (!a.corridor.isValid(CheckLookahead, &query, filter)) replan = true;
    // Near the end of a path that stops short of the target: search again.
    if (a.targetState == DT_CROWDAGENT_TARGET_VALID && a.targetReplanTime > TargetReplanDelay &&
        a.corridor.getPathCount() < CheckLookahead && a.corridor.getLastPoly() != a.targetRef)
        replan = true;
    // One way to get here: a valid path of 6 polygons that ends somewhere other than the target is
    // searched again once more than a second has passed.
    if (replan && a.targetState != DT_CROWDAGENT_TARGET_NONE) requestReplan(a);
}

// A short search towards a new target; a path that does not reach it waits for the queue.
void CrowdUpdate::quickSearch(dtCrowdAgent& a, dtNavMeshQuery& query) {
    const dtQueryFilter* filter = crowd_.getFilter(a.params.queryFilterType);
    const dtPolyRef* path = a.corridor.getPath();
    const int pathCount = a.corridor.getPathCount();
    float reqPos[3];
    dtPolyRef reqPath[QuickSearchPolygons];
    int reqCount = 0;

    // Starts from the corridor's first polygon, the one the agent is on.
    query.initSlicedFindPath(path[0], a.targetRef, a.npos, a.targetPos, filter);
    // Twenty iterations may not reach the target. Finalizing then gives the path to the best
    // polygon found so far, so the agent can set off at once.
    query.updateSlicedFindPath(QuickSearchIterations, nullptr);
    // A replan keeps to the steady path where it can; a new target heads for it at once.
    dtStatus status = a.targetReplan
                          ? query.finalizeSlicedFindPathPartial(path, pathCount, reqPath, &reqCount,
                                                                QuickSearchPolygons)
                          : query.finalizeSlicedFindPath(reqPath, &reqCount, QuickSearchPolygons);
    if (!dtStatusFailed(status) && reqCount > 0) {
        if (reqPath[reqCount - 1] != a.targetRef) {
            // The path stops short, so the corridor ends at the point of its last polygon nearest
            // the target.
            status = query.closestPointOnPoly(reqPath[reqCount - 1], a.targetPos, reqPos, nullptr);
            if (dtStatusFailed(status)) reqCount = 0;
        } else {
            dtVcopy(reqPos, a.targetPos);
        }
    } else {
        reqCount = 0;
    }
    if (reqCount == 0) {
        // Nothing usable was found: the corridor becomes the agent's own polygon and position, so
        // it waits there for the long search.
        dtVcopy(reqPos, a.npos);
        reqPath[0] = path[0];
        reqCount = 1;
    }
    a.corridor.setCorridor(reqPos, reqPath, reqCount);
    a.boundary.reset();
    a.partial = false;
    if (reqPath[reqCount - 1] == a.targetRef) {
        a.targetState = DT_CROWDAGENT_TARGET_VALID;
        // The clock is reset here but not in the other branch, where it goes on counting so that
        // the longest wait is served first.
        a.targetReplanTime = 0.0f;
    } else {
        a.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
    }
}

// The long searches: the agents that waited longest are queued, the queue gets its
// iterations, and finished searches join their agents' corridors. All in agent order.
void CrowdUpdate::runSearchQueue() {
    // This step runs on the calling thread, so the first thread's query is free to use.
    dtNavMeshQuery& query = *scratch_.front()->query;
    dtCrowdAgent* queue[QueuedSearchesPerFrame];
    int queued = 0;
    for (dtCrowdAgent* a : active_) {
        if (a->state == DT_CROWDAGENT_STATE_INVALID || !followsPath(*a)) continue;
        if (a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            queued = addByLongestTime(a, queue, queued, QueuedSearchesPerFrame,
                                      [](const dtCrowdAgent* x) { return x->targetReplanTime; });
    }
    for (int i = 0; i < queued; ++i) {
        dtCrowdAgent& a = *queue[i];
        // The search goes on from the end of the corridor, not from the agent, so the part already
        // found is not searched twice.
        a.targetPathqRef =
            searches_->request(a.corridor.getLastPoly(), a.targetRef, a.corridor.getTarget(),
                               a.targetPos, crowd_.getFilter(a.params.queryFilterType));
        // When the queue has no room the agent keeps its waiting state and is picked again in a
        // later update.
        if (a.targetPathqRef != DT_PATHQ_INVALID)
            a.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    searches_->update(QueueIterationsPerFrame);

    for (dtCrowdAgent* agent : active_) {
        dtCrowdAgent& a = *agent;
        if (!followsPath(a) || a.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
        dtStatus status = searches_->getRequestStatus(a.targetPathqRef);
        if (dtStatusFailed(status)) {
            // The search failed: try again while the target is still on the mesh.
            a.targetPathqRef = DT_PATHQ_INVALID;
            a.targetState = a.targetRef
                                ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_REQUESTING)
                                : static_cast<unsigned char>(DT_CROWDAGENT_TARGET_FAILED);
            a.targetReplanTime = 0.0f;
            continue;
        }
        // Still being worked on; the agent looks again at the next update.
        if (!dtStatusSucceed(status)) continue;

        const dtPolyRef* path = a.corridor.getPath();
        const int pathCount = a.corridor.getPathCount();
        float targetPos[3];
        dtVcopy(targetPos, a.targetPos);
        // One buffer serves every agent in turn, which is one reason this loop is not split over
        // threads.
        dtPolyRef* res = pathResult_.data();
        int resCount = 0;
        status = searches_->getPathResult(a.targetPathqRef, res, &resCount, MaxPathResult);
        bool valid = !dtStatusFailed(status) && resCount > 0;
        a.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);

        // The search started where the corridor ended when it was asked for; the agent may
        // have walked on since, so the corridor so far goes in front of the result.
        if (valid && path[pathCount - 1] != res[0]) valid = false;
        if (valid) {
            if (pathCount > 1) {
                // Keeps the joined path inside the buffer: 10 corridor polygons and a result of
                // 250 would make 259, so the result is cut to 247.
                if ((pathCount - 1) + resCount > MaxPathResult)
                    resCount = MaxPathResult - (pathCount - 1);
                // The result moves back before the corridor is copied in front, or it would be
                // overwritten. The shared polygon is counted once: A B C and C D E make A B C D E.
                std::memmove(res + pathCount - 1, res, sizeof(dtPolyRef) * resCount);
                std::memcpy(res, path, sizeof(dtPolyRef) * (pathCount - 1));
                resCount += pathCount - 1;
                // Out and straight back along the same polygon is cut out.
                for (int j = 0; j < resCount; ++j) {
                    // In A B C B D the two Bs match around C, and the path closes up to A B D.
                    // Stepping j back tests the new neighbours as well, since one cut can bring
                    // about another.
                    if (j - 1 >= 0 && j + 1 < resCount && res[j - 1] == res[j + 1]) {
                        std::memmove(res + (j - 1), res + (j + 1),
                                     sizeof(dtPolyRef) * (resCount - (j + 1)));
                        resCount -= 2;
                        j -= 2;
                    }
                }
            }
            if (res[resCount - 1] != a.targetRef) {
                // A partial path ends at the point of its last polygon nearest the target.
                float nearest[3];
                status = query.closestPointOnPoly(res[resCount - 1], targetPos, nearest, nullptr);
                if (dtStatusSucceed(status))
                    dtVcopy(targetPos, nearest);
                else
                    valid = false;
            }
        }
        if (valid) {
            a.corridor.setCorridor(targetPos, res, resCount);
            a.boundary.reset();
            a.targetState = DT_CROWDAGENT_TARGET_VALID;
        } else {
            // The agent keeps the corridor it had; checkPath asks for another search if that
            // corridor stops being valid.
            a.targetState = DT_CROWDAGENT_TARGET_FAILED;
        }
        a.targetReplanTime = 0.0f;
    }
}

void CrowdUpdate::optimizeTopology(float deltaTime) {
    if (active_.empty()) return;
    dtCrowdAgent* queue[TopologyAgentsPerFrame];
    int queued = 0;
    for (dtCrowdAgent* a : active_) {
        if (!walking(*a) || !followsPath(*a)) continue;
        if ((a->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0) continue;
        // Every such agent's clock runs, but just the one that waited longest is served per
        // update. With 100 agents due, a full turn takes 100 updates.
        a->topologyOptTime += deltaTime;
        if (a->topologyOptTime >= TopologyInterval)
            queued = addByLongestTime(a, queue, queued, TopologyAgentsPerFrame,
                                      [](const dtCrowdAgent* x) { return x->topologyOptTime; });
    }
    dtNavMeshQuery& query = *scratch_.front()->query;
    for (int i = 0; i < queued; ++i) {
        queue[i]->corridor.optimizePathTopology(&query,
                                                crowd_.getFilter(queue[i]->params.queryFilterType));
        // Reset for the agent that was served; the others keep their time and move up.
        queue[i]->topologyOptTime = 0.0f;
    }
}

// Nearby walls and agents, then the corners to steer for: each agent writes only its own.
void CrowdUpdate::findNeighboursAndCorners() {
    grid_.clear();
    // The grid stores positions in active_, not crowd slots. It is filled before the threads start
    // and is just read after that.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const float* p = active_[i]->npos;
        const float r = active_[i]->params.radius;
        grid_.addItem(static_cast<std::uint32_t>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
    Threads::forRanges(static_cast<int>(active_.size()), [&](int begin, int end, int slot) {
        dtNavMeshQuery& query = *scratch_[static_cast<std::size_t>(slot)]->query;
        for (int i = begin; i < end; ++i) {
            dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
            if (!walking(a)) continue;
            const dtQueryFilter* filter = crowd_.getFilter(a.params.queryFilterType);

            // The walls are gathered again once the agent has moved a quarter of its range.
            const float threshold = a.params.collisionQueryRange * 0.25f;
            if (dtVdist2DSqr(a.npos, a.boundary.getCenter()) > dtSqr(threshold) ||
                !a.boundary.isValid(&query, filter))
                a.boundary.update(a.corridor.getFirstPoly(), a.npos, a.params.collisionQueryRange,
                                  &query, filter);

            const float range = a.params.collisionQueryRange;
            std::uint32_t ids[GridQueryLimit];
            const int found =
                grid_.queryItems(a.npos[0] - range, a.npos[2] - range, a.npos[0] + range,
                                  a.npos[2] + range, ids, GridQueryLimit);
            int count = 0;
            for (int k = 0; k < found; ++k) {
                const dtCrowdAgent& other = *active_[ids[k]];
                if (&other == &a) continue;
                float diff[3];
                dtVsub(diff, a.npos, other.npos);
                // Agents on different levels do not count: two that are 2 high must be less than 2
                // apart in height.
                if (dtMathFabsf(diff[1]) >= (a.params.height + other.params.height) / 2.0f)
                    continue;
                diff[1] = 0.0f;
                const float distSqr = dtVlenSqr(diff);
                // The grid compares squares, so what it finds in the corners may still be out of
                // range.
                if (distSqr > dtSqr(range)) continue;
                count = addNeighbour(ids[k], distSqr, a.neis, count);
            }
            a.nneis = count;
            // Turns positions in active_ into crowd slots, which is how steer, avoid and
            // resolveCollisions look up neighbours in agents_.
            for (int k = 0; k < count; ++k)
                a.neis[k].idx = agentIndex(active_[static_cast<std::size_t>(a.neis[k].idx)]);

            if (!followsPath(a)) continue;
            a.ncorners = a.corridor.findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, &query, filter);
            // Where the corner after next is in sight, the corridor cuts straight to it.
            if ((a.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && a.ncorners > 0) {
                // Aims at the second corner, or at the first when there is no other.
                const float* target = &a.cornerVerts[dtMin(1, a.ncorners - 1) * 3];
                a.corridor.optimizePathVisibility(target, a.params.pathOptimizationRange, &query,
                                                  filter);
            }
        }
    });
}

// Moves walking agents that have come within 2.25 radii of a link onto it. It fills in the agent's
// crossing record, which crossLinks then plays through.
void CrowdUpdate::enterLinks() {
    dtNavMeshQuery& query = *scratch_.front()->query;
    for (dtCrowdAgent* agent : active_) {
        dtCrowdAgent& a = *agent;
        if (!walking(a) || !followsPath(a)) continue;
        if (!nearLink(a, a.params.radius * 2.25f)) continue;
        LinkCrossing& crossing = crossings_[static_cast<std::size_t>(agentIndex(agent))];
        dtPolyRef refs[2];
        // A link the corridor cannot take is left to the path checks to replan.
        if (!a.corridor.moveOverOffmeshConnection(a.cornerPolys[a.ncorners - 1], refs,
                                                  crossing.startPos, crossing.endPos, &query))
            continue;
        // Where the agent stands now, which may be a little away from the link's start; crossLinks
        // first closes that distance.
        dtVcopy(crossing.initPos, a.npos);
        crossing.polyRef = refs[1];
        crossing.active = true;
        crossing.t = 0.0f;
        // Half the time the length would take at full speed: 6 metres at 3 metres a second are
        // crossed in 1 second.
        crossing.tmax = (dtVdist2D(crossing.startPos, crossing.endPos) / a.params.maxSpeed) * 0.5f;
        // From here the walking steps leave the agent alone; the corners and neighbours just found
        // are dropped.
        a.state = DT_CROWDAGENT_STATE_OFFMESH;
        a.ncorners = 0;
        a.nneis = 0;
    }
}

void CrowdUpdate::steer() {
    Threads::forRanges(static_cast<int>(active_.size()), [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
            if (!walking(a) || a.targetState == DT_CROWDAGENT_TARGET_NONE) continue;
            float dvel[3] = {0.0f, 0.0f, 0.0f};
            if (a.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
                // For a velocity target, targetPos holds the wanted velocity instead of a place.
                dtVcopy(dvel, a.targetPos);
                a.desiredSpeed = dtVlen(a.targetPos);
            } else {
                if (a.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
                    smoothSteerDirection(a, dvel);
                else
                    straightSteerDirection(a, dvel);
                // Slower over the last two radii of the path.
                const float slowDownRadius = a.params.radius * 2.0f;
                // With a radius of 0.5 the slowing starts 1 metre from the end, and at 0.25 metres
                // the agent wants a quarter of its speed.
                const float speedScale = distanceToGoal(a, slowDownRadius) / slowDownRadius;
                // Stays at full speed even while slowing down, and is handed to the avoidance
                // sampling as well.
                a.desiredSpeed = a.params.maxSpeed;
                dtVscale(dvel, dvel, a.desiredSpeed * speedScale);
            }

            if (a.params.updateFlags & DT_CROWD_SEPARATION) {
                const float separationDist = a.params.collisionQueryRange;
                const float invSeparationDist = 1.0f / separationDist;
                const float separationWeight = a.params.separationWeight;
                float w = 0.0f;
                float disp[3] = {0.0f, 0.0f, 0.0f};
                for (int j = 0; j < a.nneis; ++j) {
                    const dtCrowdAgent& other = agents_[a.neis[j].idx];
                    float diff[3];
                    dtVsub(diff, a.npos, other.npos);
                    diff[1] = 0.0f;
                    const float distSqr = dtVlenSqr(diff);
                    // Agents on the same spot give no direction to push in; resolveCollisions
                    // parts them.
                    if (distSqr < 0.00001f) continue;
                    if (distSqr > dtSqr(separationDist)) continue;
                    const float dist = dtMathSqrtf(distSqr);
                    // The push fades with distance: full weight close by, three quarters at half
                    // the range, nothing at its edge.
                    const float weight =
                        separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
                    // Dividing by the distance turns diff into a unit direction, so the weight
                    // alone sets the strength.
                    dtVmad(disp, disp, diff, weight / dist);
                    w += 1.0f;
                }
                if (w > 0.0001f) {
                    // Uses the mean push, so a dense group does not push harder merely by its
                    // number.
                    dtVmad(dvel, dvel, disp, 1.0f / w);
                    const float speedSqr = dtVlenSqr(dvel);
                    const float desiredSqr = dtSqr(a.desiredSpeed);
                    if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
                }
            }
            dtVcopy(a.dvel, dvel);
        }
    });
}

// A safe velocity near the desired one, away from the neighbours and the walls.
void CrowdUpdate::avoid() {
    Threads::forRanges(
        static_cast<int>(active_.size()),
        [&](int begin, int end, int slot) {
            dtObstacleAvoidanceQuery& avoidance =
                *scratch_[static_cast<std::size_t>(slot)]->avoidance;
            for (int i = begin; i < end; ++i) {
                dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
                if (!walking(a)) continue;
                if (!(a.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
                    // Without avoidance the desired velocity is taken as it is; integrate still
                    // limits how fast it is reached.
                    dtVcopy(a.nvel, a.dvel);
                    continue;
                }
                // The query is used for one agent after another, so the last one's obstacles must
                // be cleared.
                avoidance.reset();
                for (int j = 0; j < a.nneis; ++j) {
                    const dtCrowdAgent& other = agents_[a.neis[j].idx];
                    // Reads the neighbours' vel and dvel, which this step must therefore not
                    // change; the result goes to nvel.
                    avoidance.addCircle(other.npos, other.params.radius, other.vel, other.dvel);
                }
                for (int j = 0; j < a.boundary.getSegmentCount(); ++j) {
                    const float* s = a.boundary.getSegment(j);
                    // Walls have a facing side; one the agent is behind does not hold it back.
                    if (dtTriArea2D(a.npos, s, s + 3) < 0.0f) continue;
                    avoidance.addSegment(s, s + 3);
                }
                avoidance.sampleVelocityAdaptive(
                    a.npos, a.params.radius, a.desiredSpeed, a.vel, a.dvel, a.nvel,
                    crowd_.getObstacleAvoidanceParams(a.params.obstacleAvoidanceType), nullptr);
            }
        },
        8);
}

// Turns the chosen velocity into movement. Positions may leave the mesh here; the last round of
// resolveCollisions brings them back along it.
void CrowdUpdate::integrate(float deltaTime) {
    Threads::forRanges(
        static_cast<int>(active_.size()),
        [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
                if (!walking(a)) continue;
                // The velocity changes by the acceleration at most.
                const float maxDelta = a.params.maxAcceleration * deltaTime;
                float dv[3];
                dtVsub(dv, a.nvel, a.vel);
                const float ds = dtVlen(dv);
                // With an acceleration of 8 and a step of 0.1 the change is at most 0.8, so a
                // wanted change of 2 is scaled by 0.4.
                if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
                dtVadd(a.vel, a.vel, dv);
                // A velocity this small is set to zero, so standing agents do not creep.
                if (dtVlen(a.vel) > 0.0001f)
                    dtVmad(a.npos, a.npos, a.vel, deltaTime);
                else
                    dtVset(a.vel, 0.0f, 0.0f, 0.0f);
            }
        },
        64);
}

// Overlapping agents push each other apart, a few rounds; each round every agent first
// works out its push from the others' positions, then all move. The last move also takes
// each agent along the mesh.
void CrowdUpdate::resolveCollisions() {
    const int count = static_cast<int>(active_.size());
    // The neighbours found earlier in the update serve for every round; just the distances are
    // worked out anew.
    for (int round = 0; round < CollisionIterations; ++round) {
        Threads::forRanges(
            count,
            [&](int begin, int end, int) {
                for (int i = begin; i < end; ++i) {
                    dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
                    if (!walking(a)) continue;
                    const int idx0 = agentIndex(&a);
                    // The push is kept in disp and not applied yet, because other threads are
                    // still reading this position.
                    dtVset(a.disp, 0.0f, 0.0f, 0.0f);
                    float w = 0.0f;
                    for (int j = 0; j < a.nneis; ++j) {
                        const dtCrowdAgent& other = agents_[a.neis[j].idx];
                        const int idx1 = a.neis[j].idx;
                        float diff[3];
                        dtVsub(diff, a.npos, other.npos);
                        diff[1] = 0.0f;
                        // Holds the square until the overlap test is passed, so the root is taken
                        // for touching pairs alone.
                        float dist = dtVlenSqr(diff);
                        if (dist > dtSqr(a.params.radius + other.params.radius)) continue;
                        dist = dtMathSqrtf(dist);
                        float pen = (a.params.radius + other.params.radius) - dist;
                        if (dist < 0.0001f) {
                            // On top of each other: the two part to either side.
                            if (idx0 > idx1)
                                dtVset(diff, -a.dvel[2], 0.0f, a.dvel[0]);
                            else
                                dtVset(diff, a.dvel[2], 0.0f, -a.dvel[0]);
                            // A small fixed step sideways to the agent's own desired velocity. The
                            // slot order picks the sign, so two agents heading the same way are
                            // pushed apart and not along together.
                            pen = 0.01f;
                        } else {
                            // With radii of 0.5 and a distance of 0.8 the overlap is 0.2. The
                            // factor is 0.0875, which moves this agent 0.07; the other does the
                            // same, and later rounds take up what is left.
                            pen = (1.0f / dist) * (pen * 0.5f) * CollisionResolveFactor;
                        }
                        dtVmad(a.disp, a.disp, diff, pen);
                        w += 1.0f;
                    }
                    if (w > 0.0001f) {
                        // Averages the pushes, so an agent touching several others is not thrown
                        // by their sum.
                        const float iw = 1.0f / w;
                        dtVscale(a.disp, a.disp, iw);
                    }
                }
            },
            32);
        const bool last = round == CollisionIterations - 1;
        Threads::forRanges(
            count,
            [&](int begin, int end, int slot) {
                dtNavMeshQuery& query = *scratch_[static_cast<std::size_t>(slot)]->query;
                for (int i = begin; i < end; ++i) {
                    dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
                    if (!walking(a)) continue;
                    dtVadd(a.npos, a.npos, a.disp);
                    if (!last) continue;
                    // The corridor follows the agent's movement over the mesh and stops at its
                    // edges. Its position is then taken back, so the agent and its corridor agree.
                    a.corridor.movePosition(a.npos, &query,
                                            crowd_.getFilter(a.params.queryFilterType));
                    dtVcopy(a.npos, a.corridor.getPos());
                    // Without a path the corridor keeps just the agent's polygon.
                    if (!followsPath(a)) {
                        a.corridor.reset(a.corridor.getFirstPoly(), a.npos);
                        a.partial = false;
                    }
                }
            },
            last ? 16 : 256);
    }
}

// Moves the agents on links by time alone, without mesh or collisions. A crossing begun in this
// update already makes its first step here.
void CrowdUpdate::crossLinks(float deltaTime) {
    for (dtCrowdAgent* agent : active_) {
        dtCrowdAgent& a = *agent;
        LinkCrossing& crossing = crossings_[static_cast<std::size_t>(agentIndex(agent))];
        if (!crossing.active) continue;
        crossing.t += deltaTime;
        // The time is up: the agent walks again from where the last step left it, and the next
        // update plans for it as usual.
        if (crossing.t > crossing.tmax) {
            crossing.active = false;
            a.state = DT_CROWDAGENT_STATE_WALKING;
            continue;
        }
        // Onto the link's start, then across it.
        const float ta = crossing.tmax * 0.15f;
        const float tb = crossing.tmax;
        if (crossing.t < ta)
            dtVlerp(a.npos, crossing.initPos, crossing.startPos, tween(crossing.t, 0.0f, ta));
        else
            dtVlerp(a.npos, crossing.startPos, crossing.endPos, tween(crossing.t, ta, tb));
        // The agent is moved by position, so its velocities stay zero: neighbours see it as
        // standing, and it walks off from rest.
        dtVset(a.vel, 0.0f, 0.0f, 0.0f);
        dtVset(a.dvel, 0.0f, 0.0f, 0.0f);
    }
}

}  // namespace platform
