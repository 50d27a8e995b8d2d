#pragma once

#include <cstddef>

#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_hit.hpp"

struct dtCrowdAgent;

namespace platform {

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

// A path-following agent on the world's navigation mesh, simulated by DetourCrowd in the
// navigation step after every update. With updatePosition on it moves its object; with it
// off it only advances its own simulated position (nextPosition) and the body stays where
// it is until something else (root motion) moves it; nextPosition and velocity can then be
// written to pull the agent back to the body. Writes that need the mesh (destination,
// next position, warp) are ignored while the agent is disabled or not on a mesh.
class NavMeshAgent : public Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

    // --- path ---------------------------------------------------------------------------
    // Sends the agent to the mesh point nearest to target; false (and nothing changes)
    // when the agent is disabled, off the mesh, or nothing walkable is near the target.
    bool setDestination(const Vector3& target);
    // The last destination accepted, on the mesh; (0, 0, 0) before the first.
    const Vector3& destination() const { return destination_; }
    bool hasPath() const;
    bool pathPending() const;
    // Along the path; 0 without a path, +infinity while the path is still being searched.
    float remainingDistance() const;
    // The next corner of the path (the agent's own position without one).
    Vector3 steeringTarget() const;
    void resetPath();
    bool isStopped() const { return isStopped_; }
    void setIsStopped(bool stopped) { isStopped_ = stopped; }

    // --- simulation state -----------------------------------------------------------------
    // The simulated position, at the body's height (base offset included).
    Vector3 nextPosition() const;
    // Moves the simulated position toward position along the mesh surface (walls stop it).
    void setNextPosition(const Vector3& position);
    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    Vector3 desiredVelocity() const;
    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const;
    // The mesh boundary nearest to the agent's simulated position.
    bool findClosestEdge(NavMeshHit& hit) const;
    // Puts the agent at the mesh point nearest to position (and the body there, when the
    // agent moves it); the path is dropped.
    bool warp(const Vector3& position);

    // --- settings -------------------------------------------------------------------------
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float offset) { baseOffset_ = offset; }
    float speed() const { return speed_; }
    void setSpeed(float speed);
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float acceleration);
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float distance) {
        stoppingDistance_ = distance < 0.0f ? 0.0f : distance;
    }
    bool autoBraking() const { return autoBraking_; }
    void setAutoBraking(bool on) { autoBraking_ = on; }
    bool autoRepath() const { return autoRepath_; }
    void setAutoRepath(bool on) { autoRepath_ = on; }
    ObstacleAvoidanceType obstacleAvoidanceType() const { return obstacleAvoidanceType_; }
    void setObstacleAvoidanceType(ObstacleAvoidanceType type);
    int avoidancePriority() const { return avoidancePriority_; }
    void setAvoidancePriority(int priority);
    int areaMask() const { return areaMask_; }
    void setAreaMask(int mask);
    bool updatePosition() const { return updatePosition_; }
    void setUpdatePosition(bool on);
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }
    bool updateUpAxis() const { return updateUpAxis_; }
    void setUpdateUpAxis(bool on) { updateUpAxis_ = on; }

private:
    friend class NavMesh;

    bool placed() const { return navMesh_ && crowdIndex_ >= 0; }
    const dtCrowdAgent* crowdAgent() const;
    dtCrowdAgent* crowdAgent();
    void settingsChanged();
    // Where the agent stands for a body at position, and back.
    Vector3 agentPoint(const Vector3& bodyPosition) const;
    Vector3 bodyPoint(const Vector3& agentPosition) const;

    NavMesh* navMesh_ = nullptr;  // the world's service, which outlives its agents
    int crowdIndex_ = -1;
    std::size_t registrySlot_ = 0;
    Vector3 lastBodyPosition_;  // where the agent last put the body
    Vector3 destination_;
    bool hadPathBeforeRequest_ = false;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    bool autoRepath_ = true;
    bool isStopped_ = false;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool updateUpAxis_ = true;
    ObstacleAvoidanceType obstacleAvoidanceType_ =
        ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    int avoidancePriority_ = 50;
    int areaMask_ = NavMesh::AllAreas;
};

}  // namespace platform
