#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/vector3.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/query_trigger_interaction.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace platform {

class World;

// Scene queries by world, for code that holds a World rather than its PhysicsWorld. A world
// without colliders hits nothing. See PhysicsWorld for what each query reports.
class Physics {
public:
    static constexpr float Infinity = PhysicsWorld::Infinity;

    static bool raycast(const World& world, const Vector3& origin, const Vector3& direction,
                        RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = Layers::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Whether the ray hits anything, when the hit itself does not matter.
    static bool raycast(const World& world, const Vector3& origin, const Vector3& direction,
                        float maxDistance = Infinity, int layerMask = Layers::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool linecast(const World& world, const Vector3& start, const Vector3& end,
                         RaycastHit& hit, int layerMask = Layers::DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> sphereCastAll(
        const World& world, const Vector3& origin, float radius, const Vector3& direction,
        float maxDistance = Infinity, int layerMask = Layers::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::optional<RaycastHit> sphereCastFirst(
        const World& world, const Vector3& origin, float radius, const Vector3& direction,
        float maxDistance, const std::function<bool(const RaycastHit&)>& wanted,
        int layerMask = Layers::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
};

// Registers Rigidbody, CapsuleCollider, BoxCollider and SphereCollider with the
// ComponentRegistry under those names.
void registerPhysicsTypes();

}  // namespace platform
