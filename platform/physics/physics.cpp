/*
 * Answers scene queries for callers that hold only a World, by finding its PhysicsWorld and
 * passing the arguments on unchanged. A world without that service gives the same kind of answer
 * as a miss: false, an empty list or nullopt. The lookup is repeated for each query and nothing is
 * kept between calls. The physics component types are also entered in the ComponentRegistry here.
 */
#include "platform/physics/physics.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace platform {

bool Physics::raycast(const World& world, const Vector3& origin, const Vector3& direction,
                      RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    const auto* physics = world.findService<PhysicsWorld>();
    // With a null physics the && stops before the call, so the result is false and hit keeps
    // whatever the caller had in it.
    return physics && physics->raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// The argument after direction picks the overload: a RaycastHit goes to the one above, a distance
// or nothing at all comes here.
bool Physics::raycast(const World& world, const Vector3& origin, const Vector3& direction,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const auto* physics = world.findService<PhysicsWorld>();
    return physics && physics->raycast(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::linecast(const World& world, const Vector3& start, const Vector3& end,
                       RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    const auto* physics = world.findService<PhysicsWorld>();
    return physics && physics->linecast(start, end, hit, layerMask, triggers);
}

std::vector<RaycastHit> Physics::sphereCastAll(const World& world, const Vector3& origin,
                                               float radius, const Vector3& direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    const auto* physics = world.findService<PhysicsWorld>();
    if (!physics) return {};
    return physics->sphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::sphereCastFirst(
    const World& world, const Vector3& origin, float radius, const Vector3& direction,
    float maxDistance, const std::function<bool(const RaycastHit&)>& wanted, int layerMask,
    QueryTriggerInteraction triggers) {
    const auto* physics = world.findService<PhysicsWorld>();
    // Returns before wanted is called even once, so a caller cannot rely on the filter having run.
    if (!physics) return std::nullopt;
    return physics->sphereCastFirst(origin, radius, direction, maxDistance, wanted, layerMask,
                                    triggers);
}

// The collider entries are types that can be instantiated; Collider itself is absent, as it leaves
// makeShape pure virtual.
void registerPhysicsTypes() {
    ComponentRegistry::add<Rigidbody>("Rigidbody");
    ComponentRegistry::add<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::add<BoxCollider>("BoxCollider");
    ComponentRegistry::add<SphereCollider>("SphereCollider");
}

}  // namespace platform
