#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"
#include "platform/core/world_service.hpp"
#include "platform/nav/nav_mesh_box.hpp"
#include "platform/nav/nav_mesh_build_settings.hpp"
#include "platform/nav/nav_mesh_builder.hpp"
#include "platform/nav/nav_mesh_hit.hpp"
#include "platform/nav/nav_mesh_triangulation.hpp"

class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

class AgentCrowd;
class NavMeshAgent;

// The world's navigation mesh, built with Recast from its NavMeshSource objects when a
// scene loads (or when asked), and the crowd of NavMeshAgents walking on it, stepped after
// every update. A world without walkable geometry has no mesh: hasSettings() is false and
// every query finds nothing.
class NavMesh : public WorldService {
  public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = NavMeshBuilder::WalkableArea;

    explicit NavMesh(World& world);
    ~NavMesh() override;

    // Builds the world's mesh from its sources now (scenes made in code); agents already
    // on the old mesh are placed on the new one and, with autoRepath, sent on again.
    static NavMesh& build(World& world);
    void rebuild();

    bool hasSettings() const { return mesh_ != nullptr; }
    const NavMeshBuildSettings& buildSettings() const { return settings_; }
    void setBuildSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
    // Moves on at every rebuild: an answer taken from the mesh before then may be stale.
    std::uint64_t generation() const { return generation_; }

    // The mesh point nearest to point within maxDistance (straight-line distance).
    bool samplePosition(const Vector3& point, float maxDistance, int areaMask,
                        NavMeshHit& hit) const;
    // The mesh boundary nearest to point, which is first mapped onto the mesh (within the
    // agent height). Distance is measured across the ground from point; the normal points
    // from the boundary toward the mesh point.
    bool findClosestEdge(const Vector3& point, NavMeshHit& hit, int areaMask) const;
    NavMeshTriangulation calculateTriangulation() const;
    // The obstacle boxes cut out of the current mesh.
    const std::vector<NavMeshBox>& obstacles() const { return obstacles_; }

    // Agents on the mesh, and how many the crowd holds before it grows.
    int agentCount() const;
    int agentCapacity() const;
    // Room for that many agents in all, made now: a crowd made at once then neither grows
    // (each growth moves every agent) nor keeps the room a last doubling leaves unused.
    void reserveAgents(int count);

    void afterUpdate(float deltaTime) override;
    void sceneLoaded() override { rebuild(); }

  private:
    friend class NavMeshAgent;

    struct Nearest {
        unsigned int polygon = 0;
        Vector3 point;
    };
    Nearest nearest(const Vector3& point, const Vector3& halfExtents,
                    const dtQueryFilter& filter) const;
    bool closestEdgeFrom(unsigned int polygon, const Vector3& point, const dtQueryFilter& filter,
                         NavMeshHit& hit) const;
    float boundaryRadius() const;

    // Agent bookkeeping (NavMeshAgent calls these).
    void registerAgent(NavMeshAgent& agent);
    void unregisterAgent(NavMeshAgent& agent);
    void place(NavMeshAgent& agent, const Vector3& agentPosition);
    void unplace(NavMeshAgent& agent);
    void applySettings(NavMeshAgent& agent);
    bool requestDestination(NavMeshAgent& agent, const Vector3& target);
    void moveAgentTo(NavMeshAgent& agent, const Vector3& agentPosition);
    bool warpAgent(NavMeshAgent& agent, const Vector3& agentPosition);
    float pathLength(const NavMeshAgent& agent) const;
    AgentCrowd& crowd() { return *crowd_; }
    const AgentCrowd& crowd() const { return *crowd_; }
    dtNavMeshQuery& query() const { return *query_; }

    // The navigation step, phase by phase.
    void followMovedBodies();
    void limitSpeeds();
    void moveBodies(float deltaTime);
    // Where the agent's body turns to this step, if it turns.
    std::optional<Quaternion> turnedBody(const NavMeshAgent& agent, float deltaTime) const;
    float speedLimit(const NavMeshAgent& agent) const;

    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMeshBuildSettings settings_;
    std::uint64_t generation_ = 0;
    DetourNavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<AgentCrowd> crowd_;
    std::vector<NavMeshBox> obstacles_;
    std::vector<NavMeshAgent*> agents_;  // every awake agent; each removes itself when destroyed
    std::vector<std::optional<Quaternion>> turns_;  // moveBodies' turns, one per agent
};

}  // namespace platform
