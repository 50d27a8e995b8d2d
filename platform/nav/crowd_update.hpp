#pragma once

#include <memory>
#include <vector>

#include "platform/nav/proximity_grid.hpp"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
class dtPathQueue;
struct dtCrowdAgent;

namespace platform {

// The crowd step on every core. It runs DetourCrowd's own phases on the agents a dtCrowd
// holds (path checks and quick searches, the long-search queue, topology, neighbours,
// corners, off-mesh links, steering, avoidance, integration, collisions, moves along the
// mesh) with Detour's parts, the same arithmetic in the same order per agent, so it gives
// what dtCrowd::update gives. Each phase whose agents are independent runs over all of them
// on the engine's threads, every thread with its own mesh query and avoidance query; the
// phases that share state (the search queue, topology, off-mesh links) run in agent order
// on the calling thread.
class CrowdUpdate {
  public:
    CrowdUpdate(dtCrowd& crowd, dtNavMesh& mesh, int capacity, float maxAgentRadius);
    ~CrowdUpdate();
    CrowdUpdate(const CrowdUpdate&) = delete;
    CrowdUpdate& operator=(const CrowdUpdate&) = delete;

    void update(float deltaTime);

  private:
    // One thread's queries.
    struct Scratch;
    // An agent crossing an off-mesh link.
    struct LinkCrossing {
        bool active = false;
        float initPos[3] = {};
        float startPos[3] = {};
        float endPos[3] = {};
        unsigned int polyRef = 0;
        float t = 0.0f;
        float tmax = 0.0f;
    };

    void ensureScratch();
    int agentIndex(const dtCrowdAgent* agent) const;

    void planPaths(float deltaTime);
    void checkPath(dtCrowdAgent& agent, float deltaTime, dtNavMeshQuery& query);
    void quickSearch(dtCrowdAgent& agent, dtNavMeshQuery& query);
    void runSearchQueue();
    void optimizeTopology(float deltaTime);
    void findNeighboursAndCorners();
    void enterLinks();
    void steer();
    void avoid();
    void integrate(float deltaTime);
    void resolveCollisions();
    void crossLinks(float deltaTime);

    dtCrowd& crowd_;
    dtNavMesh& mesh_;
    int capacity_;
    dtCrowdAgent* agents_;  // the crowd's agent array, capacity_ long
    std::vector<dtCrowdAgent*> active_;
    std::vector<LinkCrossing> crossings_;
    std::vector<unsigned int> pathResult_;
    std::vector<std::unique_ptr<Scratch>> scratch_;

    ProximityGrid grid_;
    std::unique_ptr<dtPathQueue> searches_;
};

}  // namespace platform
