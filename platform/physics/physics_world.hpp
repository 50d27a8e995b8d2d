#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/core/world_service.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/query_trigger_interaction.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/registration_list.hpp"
#include "platform/physics/rigidbody.hpp"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btVector3;

namespace platform {

class BodyGrid;
class Collider;
class Rigidbody;
struct QueryProbe;

// The scene's physics, on Bullet. Each physics step (after the components' fixedUpdate) it
// moves static colliders and kinematic bodies to their transforms, advances the simulation,
// writes dynamic bodies back to their transforms, and then tells both objects of every pair
// that started or stopped overlapping a trigger (onTriggerEnter / onTriggerExit, each told the
// other collider's object). A trigger pair counts only when one of the two has a Rigidbody.
//
// Kinematic bodies kept for queries only (Rigidbody::setQueriesOnly), and the triggers riding on
// them, are not in Bullet's world: the queries and the trigger pass find them in the grid of
// what moves, with the same exact tests, so they cost a step only their move in the grid.
//
// Queries see colliders where the last physics step (or syncTransforms) put them; a collider
// added since is seen where it was added. They ignore triggers unless asked, and never report
// a collider that contains the ray's origin. Any number of threads may query at once while
// nothing changes the world.
class PhysicsWorld : public WorldService {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vector3 gravity() const;
    void setGravity(const Vector3& gravity);

    void physicsStep(float fixedDeltaTime) override;
    // Moves every collider and kinematic body to its transform now.
    void syncTransforms();

    // The nearest collider on the layers of layerMask along the ray.
    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = Infinity, int layerMask = Layers::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
    // Whether the ray hits anything, when the hit itself does not matter (the first one
    // found ends the search).
    bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                 int layerMask = Layers::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
    // The nearest collider between two points.
    bool linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                  int layerMask = Layers::DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
    // Every collider a sphere meets when swept from origin along direction, nearest first.
    // Colliders the sphere already overlaps at origin come first, with distance 0, the
    // sweep's origin as point and the normal facing back along the sweep. A zero direction
    // reports only those.
    std::vector<RaycastHit> sphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance = Infinity,
        int layerMask = Layers::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;

    // The first hit of sphereCastAll's list that wanted accepts, without working out the
    // rest: the overlapped colliders are tested in their order until one is wanted, and the
    // sweep runs only when none is. wanted must decide on the hit's collider and body alone:
    // it is asked about colliders before they are tested, and the unwanted ones are skipped.
    std::optional<RaycastHit> sphereCastFirst(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
        const std::function<bool(const RaycastHit&)>& wanted,
        int layerMask = Layers::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;

    // Counts the changes to what queries see (a collider or body added, removed, rebuilt,
    // moved to its transform or by the simulation), so answers worked out ahead can tell
    // they still hold.
    std::uint64_t changeCount() const { return changes_; }

    // Whether colliders of the two layers pass through each other and never share a trigger
    // volume. The active scene's "layerCollisions" set them when it loads.
    void ignoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool getIgnoreLayerCollision(int layer1, int layer2) const;
    // Every layer meets every layer, then the scene's layer collisions.
    void applySceneLayerCollisions();
    void sceneLoaded() override { applySceneLayerCollisions(); }

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    // Queries take their candidates from Bullet's broadphase and leave every sphere test to
    // Bullet, as they first did, instead of the grid of objects and the exact tests where
    // those are certain: the answers are the same, only slower. For comparisons.
    void setReferenceQueries(bool on) { referenceQueries_ = on; }
    bool referenceQueries() const { return referenceQueries_; }

private:
    friend class Collider;
    friend class Rigidbody;

    struct TriggerPair {
        Collider* first;  // the one registered first
        Collider* second;
        bool triggerFirst;  // which one is the trigger told first (both may be triggers)
        bool operator<(const TriggerPair& other) const;
        bool operator==(const TriggerPair& other) const;
    };
    struct TriggerEvent {
        Ref<Collider> trigger;  // told first
        Ref<Collider> other;
        bool enter;
    };

    // Called by the components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void refreshBody(Rigidbody& body);

    // Building the Bullet side.
    Rigidbody* bodyFor(const Collider& collider) const;
    void attach(Collider& collider);
    void detach(Collider& collider);
    void markDirty(Rigidbody& body);
    void unbuild(Rigidbody& body);
    void build(Rigidbody& body);
    void buildDirtyBodies();
    void placeStandalone(Collider& collider);
    // Takes a Bullet object out of Bullet's world, or counts it gone from outside it.
    void leaveBullet(btCollisionObject& object);

    void setLayersIgnored(int layer1, int layer2, bool ignore);
    void forgetBulletPairs();

    // Each step.
    // stepTime: the step this sync begins, 0 for a sync between steps.
    void syncAll(float stepTime);
    void syncStandalone(Collider& collider);
    void syncBody(Rigidbody& body, float stepTime);
    // Syncs the bodies kept for queries only on the pool, all but their moves in the grid,
    // which the serial pass makes in body order: every body writes only its own state, so the
    // result is the one thread's.
    void syncOutsideAhead(float stepTime);
    // Whether a body outside Bullet's world is synced by its pose alone (parts on its own
    // object at the scale they were made for): what may be done off the main thread.
    static bool syncsByPoseAlone(const Rigidbody& body);
    // A body outside Bullet's world, at a step: its velocities over the step, as Bullet's own.
    void stepOutside(Rigidbody& body, float stepTime, bool moved);
    void applyForcesAndDrag(float dt);
    void writeBackDynamicBodies();
    std::vector<TriggerEvent> updateTriggerOverlaps();
    void overlapsOfTrigger(Collider& trigger, std::vector<TriggerPair>& out) const;
    void deliver(const std::vector<TriggerEvent>& events);

    // Queries.
    // No collider at all, in Bullet's world or outside it.
    bool empty() const;
    // Appends the Bullet objects kept outside Bullet's world whose grid bounds meet the box.
    template <class Out>
    void outsideCandidates(const btVector3& lo, const btVector3& hi, Out& out) const;
    // The nearest hit of a ray into *hit; with no hit asked for, whether there is any.
    bool castRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit) const;
    // How far a query really has to go: maxDistance, or just past the farthest collider
    // (plus padding) when that is nearer.
    float queryLength(const Vector3& origin, float maxDistance, float padding) const;
    // The Bullet objects a segment may meet (its bounds grown by grow), or a box.
    void segmentCandidates(const btVector3& from, const btVector3& to, const btVector3& grow,
                           std::vector<const btCollisionObject*>& out) const;
    void boxCandidates(const btVector3& lo, const btVector3& hi,
                       std::vector<std::pair<std::uint64_t, btCollisionObject*>>& out) const;
    // The colliders of object the probe sphere really overlaps, appended to found once each.
    void overlapsOfProbe(const QueryProbe& probe, btCollisionObject& object, int layerMask,
                         QueryTriggerInteraction triggers, std::vector<Collider*>& found) const;
    using Wanted = std::function<bool(const RaycastHit&)>;
    // Appends the sweep's hits nearest first, each collider once and none already in hits;
    // with wanted, only objects with a collider it wants are swept.
    void sweepHits(const QueryProbe& probe, const Vector3& dir, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits,
                   const Wanted* wanted = nullptr) const;
    // Keeps the grids where Bullet has the object now.
    void placeInGrid(btCollisionObject& object);
    void removeFromGrid(btCollisionObject& object);
    BodyGrid& gridOf(const btCollisionObject& object) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btCollisionShape> emptyShape_;  // a body without colliders
    // Every Bullet object, for the queries: what moves in a fine grid, what stands in a
    // coarse one (buildings and grounds would cover too many fine cells).
    std::unique_ptr<BodyGrid> movingGrid_;
    std::unique_ptr<BodyGrid> standingGrid_;
    bool referenceQueries_ = false;
    // Bullet's contact tests take their algorithms and manifolds from the dispatcher's pools.
    mutable std::mutex contactTests_;

    // Registered components, in registration order. Entries never dangle: every collider
    // and body leaves these lists in its onDisable, before it can be destroyed.
    RegistrationList<Collider, &Collider::listSlot_> colliders_;
    RegistrationList<Rigidbody, &Rigidbody::listSlot_> bodies_;
    std::vector<Rigidbody*> dirty_;
    std::vector<TriggerPair> overlaps_;  // sorted
    // For each layer, the layers it does not meet (a bit a layer), kept symmetric.
    std::array<std::uint32_t, Layers::Count> ignoredLayers_{};
    // Bullet objects kept outside its world (in the grid only), and bounds round all of them
    // (lo above hi while there were none).
    std::size_t outside_ = 0;
    Vector3 outsideLo_{Infinity, Infinity, Infinity};
    Vector3 outsideHi_{-Infinity, -Infinity, -Infinity};
    std::uint64_t nextOrder_ = 1;
    std::uint64_t changes_ = 0;
};

}  // namespace platform
