/*
 * Puts a game object on the world's navigation mesh by turning its settings, path and motion calls
 * into reads of, or changes to, one Detour crowd agent. The agent registers with the NavMesh in
 * awake(), enters the crowd when enabled and leaves it when disabled. Crowd state is reached
 * through crowdAgent(), which is null while the agent is not placed, so queries then fall back to
 * a neutral answer such as zero, false or the body's own position. Positions lose baseOffset_ on
 * the way to the crowd, and nextPosition() adds it again on the way back.
 */
#include "platform/nav/nav_mesh_agent.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "platform/core/json_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/agent_crowd.hpp"
#include "platform/nav/detour_agent_values.hpp"

namespace platform {

namespace {

// The index of a name is cast straight to ObstacleAvoidanceType, so this order must match the
// enum's values: "MedQualityObstacleAvoidance" becomes 2.
constexpr std::array<const char*, 5> AvoidanceNames = {
    "NoObstacleAvoidance", "LowQualityObstacleAvoidance", "MedQualityObstacleAvoidance",
    "GoodQualityObstacleAvoidance", "HighQualityObstacleAvoidance"};

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------

void NavMeshAgent::awake() {
    // onEnable() and onDisable() do nothing until this pointer is set, so awake() has to run
    // before the agent can be placed.
    navMesh_ = &world().service<NavMesh>();
    navMesh_->registerAgent(*this);
}

void NavMeshAgent::onEnable() {
    if (navMesh_) navMesh_->place(*this, agentPoint(transform().position()));
}

void NavMeshAgent::onDisable() {
    if (navMesh_) navMesh_->unplace(*this);
}

void NavMeshAgent::onDestroy() {
    if (navMesh_) navMesh_->unregisterAgent(*this);
    // With the pointer cleared, a later onDisable() finds nothing to do instead of unplacing an
    // agent that is no longer registered.
    navMesh_ = nullptr;
}

void NavMeshAgent::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    // Reads into a copy, so a rejected value is reported and leaves the field as it was. NaN fails
    // the comparison too and ends up as an error.
    auto readNonNegative = [&](const char* key, float& field) {
        float value = field;
        if (!reader.read(settings, key, value)) return;
        if (value >= 0.0f)
            field = value;
        else
            reader.error(key, "must be 0 or more, not " + std::to_string(value));
    };
    readNonNegative("radius", radius_);
    readNonNegative("height", height_);
    reader.read(settings, "baseOffset", baseOffset_);
    readNonNegative("speed", speed_);
    readNonNegative("angularSpeed", angularSpeed_);
    readNonNegative("acceleration", acceleration_);
    readNonNegative("stoppingDistance", stoppingDistance_);
    reader.read(settings, "autoBraking", autoBraking_);
    reader.read(settings, "autoRepath", autoRepath_);
    reader.read(settings, "isStopped", isStopped_);
    reader.read(settings, "updatePosition", updatePosition_);
    reader.read(settings, "updateRotation", updateRotation_);
    reader.read(settings, "updateUpAxis", updateUpAxis_);
    reader.read(settings, "areaMask", areaMask_);
    int priority = avoidancePriority_;
    if (reader.read(settings, "avoidancePriority", priority)) {
        if (priority >= 0 && priority <= 99)
            avoidancePriority_ = priority;
        else
            reader.error("avoidancePriority", "must lie in 0..99, not " + std::to_string(priority));
    }
    // Takes a whole number or a name, so 2 and "MedQualityObstacleAvoidance" mean the same.
    // Anything else, such as 2.5 or an unknown name, leaves level at -1, which is reported while
    // the old setting stays.
    if (auto it = settings.find("obstacleAvoidanceType"); it != settings.end()) {
        int level = -1;
        if (it->is_number_integer()) {
            std::string why;  // a whole number past an int's range is no valid value
            // The reason in why is dropped, because the error below already prints the raw value.
            level = numberAs<int>(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), why)
                      .value_or(-1);
        } else if (it->is_string()) {
            auto name =
                std::find(AvoidanceNames.begin(), AvoidanceNames.end(), it->get<std::string>());
            if (name != AvoidanceNames.end())
                level = static_cast<int>(name - AvoidanceNames.begin());
        }
        if (level >= 0 && level < static_cast<int>(AvoidanceNames.size()))
            obstacleAvoidanceType_ = static_cast<ObstacleAvoidanceType>(level);
        else
            reader.error("obstacleAvoidanceType", "is not an avoidance quality: " + it->dump());
    }
}

// --- helpers ---------------------------------------------------------------------------------

const dtCrowdAgent* NavMeshAgent::crowdAgent() const {
    // The crowd moves its agents when it grows, so the address is looked up on each call and
    // should not be kept across anything that may add agents.
    return placed() ? &navMesh_->crowd().agent(crowdIndex_) : nullptr;
}

dtCrowdAgent* NavMeshAgent::crowdAgent() {
    return placed() ? &navMesh_->crowd().agent(crowdIndex_) : nullptr;
}

void NavMeshAgent::settingsChanged() {
    if (placed()) navMesh_->applySettings(*this);
}

// The crowd tracks the point on the mesh, the body sits baseOffset_ above it: a body at height 3
// with offset 1 has its agent at height 2. bodyPoint() is the exact inverse.
Vector3 NavMeshAgent::agentPoint(const Vector3& bodyPosition) const {
    return bodyPosition - Vector3::up() * baseOffset_;
}

Vector3 NavMeshAgent::bodyPoint(const Vector3& agentPosition) const {
    return agentPosition + Vector3::up() * baseOffset_;
}

// --- path ------------------------------------------------------------------------------------

bool NavMeshAgent::setDestination(const Vector3& target) {
    if (!isActiveAndEnabled() || !placed()) return false;
    return navMesh_->requestDestination(*this, target);
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* a = crowdAgent();
    if (!a) return false;
    // In this state the answer is the saved flag rather than the new target, and resetPath()
    // clears that flag. Other pending states count as having a path.
    if (a->targetState == DT_CROWDAGENT_TARGET_REQUESTING) return hadPathBeforeRequest_;
    return a->targetState == DT_CROWDAGENT_TARGET_VALID || isPending(a->targetState);
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* a = crowdAgent();
    return a && isPending(a->targetState);
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* a = crowdAgent();
    if (!a) return 0.0f;
    // Infinity keeps a test such as "remaining <= stoppingDistance" from passing before the route
    // is known. Having no target gives 0, so callers need hasPath() to tell that from arrival.
    if (isPending(a->targetState)) return std::numeric_limits<float>::infinity();
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    return navMesh_->pathLength(*this);
}

Vector3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* a = crowdAgent();
    if (!a) return transform().position();
    const bool following =
        a->targetState == DT_CROWDAGENT_TARGET_VALID || isPending(a->targetState);
    if (!following || a->ncorners == 0) return toVector(a->npos);
    // cornerVerts stores corners as x, y, z triples in path order, so its start is the next
    // corner; with ncorners at 0 there is none to read, hence the test above.
    return toVector(a->cornerVerts);
}

void NavMeshAgent::resetPath() {
    if (!placed()) return;
    navMesh_->crowd().resetMoveTarget(crowdIndex_);
    hadPathBeforeRequest_ = false;
}

// --- simulation state ---------------------------------------------------------------------

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* a = crowdAgent();
    return a ? bodyPoint(toVector(a->npos)) : transform().position();
}

void NavMeshAgent::setNextPosition(const Vector3& position) {
    if (!isActiveAndEnabled() || !placed()) return;
    navMesh_->moveAgentTo(*this, agentPoint(position));
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* a = crowdAgent();
    return a ? toVector(a->vel) : Vector3::zero();
}

void NavMeshAgent::setVelocity(const Vector3& velocity) {
    dtCrowdAgent* a = crowdAgent();
    // A NaN or infinite velocity would spread into the agent's position at the next crowd step. On
    // an off-mesh link the crowd moves the agent along the link itself, not by its velocity.
    if (!a || !isActiveAndEnabled() || !velocity.isFinite() ||
        a->state == DT_CROWDAGENT_STATE_OFFMESH)
        return;
    // The crowd eases from here toward its own steering, within the acceleration limit.
    dtVset(a->vel, velocity.x, velocity.y, velocity.z);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* a = crowdAgent();
    // dvel is what path steering asks for, before obstacle avoidance and the acceleration limit;
    // velocity() reports the actual result.
    return a ? toVector(a->dvel) : Vector3::zero();
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* a = crowdAgent();
    // A placed agent can still be in the invalid state, when the crowd found no polygon for it, so
    // placed() alone is not enough.
    return a && a->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::isOnOffMeshLink() const {
    const dtCrowdAgent* a = crowdAgent();
    return a && a->state == DT_CROWDAGENT_STATE_OFFMESH;
}

bool NavMeshAgent::findClosestEdge(NavMeshHit& hit) const {
    // Reset first, so a failed call never leaves an earlier result in hit.
    hit = NavMeshHit{};
    const dtCrowdAgent* a = crowdAgent();
    if (!a || a->state == DT_CROWDAGENT_STATE_INVALID) return false;
    // The corridor's first polygon is the one the agent stands on, so no search for the nearest
    // polygon is needed.
    return navMesh_->closestEdgeFrom(a->corridor.getFirstPoly(), toVector(a->npos),
                                     navMesh_->crowd().filter(a->params.queryFilterType), hit);
}

bool NavMeshAgent::warp(const Vector3& position) {
    if (!isActiveAndEnabled() || !placed()) return false;
    return navMesh_->warpAgent(*this, agentPoint(position));
}

// --- settings -------------------------------------------------------------------------------

void NavMeshAgent::setRadius(float radius) {
    // Negative values become 0 here, while deserialize() rejects them and keeps the old value.
    radius_ = std::max(radius, 0.0f);
    settingsChanged();
}

void NavMeshAgent::setHeight(float height) {
    height_ = std::max(height, 0.0f);
    settingsChanged();
}

void NavMeshAgent::setSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
    settingsChanged();
}

void NavMeshAgent::setAcceleration(float acceleration) {
    acceleration_ = std::max(acceleration, 0.0f);
    settingsChanged();
}

void NavMeshAgent::setObstacleAvoidanceType(ObstacleAvoidanceType type) {
    obstacleAvoidanceType_ = type;
    settingsChanged();
}

void NavMeshAgent::setAvoidancePriority(int priority) {
    // Same range as deserialize(), but 150 becomes 99 here instead of being reported.
    avoidancePriority_ = std::clamp(priority, 0, 99);
}

void NavMeshAgent::setAreaMask(int mask) {
    areaMask_ = mask;
    settingsChanged();
}

void NavMeshAgent::setUpdatePosition(bool on) {
    // From now on the body is the agent's to move; where it stands is not "moved by others".
    if (on && !updatePosition_) lastBodyPosition_ = transform().position();
    // Stored last because the test above needs the old value. Switching on what is already on
    // leaves lastBodyPosition_ alone, so a move made by others since then is not hidden.
    updatePosition_ = on;
}

}  // namespace platform
