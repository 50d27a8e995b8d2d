/*
 * Keeps a Bullet world in step with the scene's colliders and bodies, runs the fixed steps,
 * reports trigger overlaps and answers ray and sphere queries. Solid colliders under a body become
 * parts of its compound shape; the others become standalone collision objects. Bodies outside the
 * simulation, and the triggers riding on them, live in the moving grid alone, so queries gather
 * candidates from the grids or from Bullet's trees. A change marks bodies dirty, which drops their
 * Bullet side at once, and buildDirtyBodies makes it anew before control returns. A step reads
 * transforms, applies forces, simulates, writes poses back and then tells trigger handlers.
 */
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/body_grid.hpp"
#include "platform/physics/bullet_conversions.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/query_probe.hpp"
#include "platform/physics/shape_raycast.hpp"
#include "platform/physics/shape_sphere_test.hpp"
#include "platform/threads/threads.hpp"

namespace platform {

namespace {

// What a Bullet collision object stands for (its user index). Static colliders and triggers
// point at their Collider, bodies at their Rigidbody; each compound child shape of a body
// points at its Collider.
enum ObjectKind : int { KindStatic = 1, KindTrigger = 2, KindKinematic = 3, KindDynamic = 4 };

// Objects are added to Bullet with this one group and a mask that takes all, since PairFilter, not
// these bits, decides which pairs meet.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
// A part on a child object is re-placed in its body when it moves more than this.
constexpr float kPartMoveTolerance = 1e-4f;
// Both tolerances compare against the pose the compound was last given, so slow drift adds up
// until it passes one of them and is then applied in full.
constexpr float kPartTurnTolerance = 0.05f;  // degrees
// Given to rigid bodies as they are built; static collision objects keep Bullet's own default
// friction.
constexpr float kFriction = 0.6f;
// Used for both linear and angular speed: Bullet lets a body fall asleep after it has stayed below
// both for a while.
constexpr float kSleepingThreshold = 0.1f;
// A person's capsule covers one to four moving cells; the late step's rays and the step-aside
// sweep cross two or three. A house covers a few standing cells.
constexpr float kMovingCell = 1.0f;
// Cell edge of the grid for colliders without a body. Larger cells suit wide shapes that seldom
// move, as each shape then lies in fewer of them.
constexpr float kStandingCell = 8.0f;
// A query going farther than this over the ground walks Bullet's trees instead, which skip
// empty land faster than a walk over cells.
constexpr float kLongestGridWalk = 12.0f;
// Below this many bodies outside Bullet's world, handing their sync to the pool costs more
// than it saves; a range of the pool takes this many at least.
constexpr std::size_t kSyncAheadFrom = 128;
// Smallest range of body slots handed to one thread: with 200 slots, at most a few ranges are made
// rather than one task per body.
constexpr int kSyncAheadGrain = 64;

// Adds the distances along x and z and leaves height out, so a vertical ray of any length stays on
// the grids. A query going 5 along x and 8 along z counts as 13, which is over 12, and walks the
// trees.
bool walksFar(const btVector3& from, const btVector3& to) {
    return std::fabs(to.x() - from.x()) + std::fabs(to.z() - from.z()) > kLongestGridWalk;
}

// Mirrored scales have negative components, which a shape size cannot use. Scale comparisons
// elsewhere go through here too, so turning 2 into -2 does not count as a change.
Vector3 absolute(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool isBody(int kind) { return kind == KindKinematic || kind == KindDynamic; }

// Whether Bullet's world has the object: bodies kept for queries only, and the triggers riding
// on them, live in the grid alone.
bool inBroadphase(const btCollisionObject& object) { return object.getBroadphaseHandle(); }

// Maps a Bullet hit back to a collider. For standalone objects the child index is ignored; for a
// body it picks the part. Null means no collider can be named, as for a body without parts, and
// callers have to check for it.
Collider* colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const int kind = object->getUserIndex();
    if (kind == KindStatic || kind == KindTrigger)
        return static_cast<Collider*>(object->getUserPointer());
    // A body without parts carries the shared empty shape, so the cast to a compound below is
    // valid only after this test.
    if (!isBody(kind) || !object->getCollisionShape()->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    // childIndexOf gives -1 when Bullet sent no child information, and that ends here rather than
    // indexing the compound.
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Tested per collider, not per body: parts of one body may stand on different layers, so a ray can
// pass one part and hit another.
bool accepts(const Collider& collider, int layerMask, QueryTriggerInteraction triggers) {
    if (collider.isTrigger() && triggers == QueryTriggerInteraction::Ignore) return false;
    const int layer = collider.gameObject().layer();
    // The range is checked before the shift, because shifting by a negative or too large amount is
    // undefined. For layer 3 and mask 8, 8 >> 3 is 1 and its low bit is set, so the collider is
    // accepted; layer 2 gives 2, whose low bit is clear.
    return layer >= 0 && layer < Layers::Count &&
           ((static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// Whether any collider of a Bullet object may answer the query.
bool anyAccepted(const btCollisionObject* object, int layerMask, QueryTriggerInteraction triggers) {
    // A quick test on the whole object before the costly shape tests. A true answer promises only
    // that one part qualifies, so the results still have to be passed through accepts one by one.
    const int kind = object->getUserIndex();
    if (kind == KindStatic || kind == KindTrigger)
        return accepts(*static_cast<const Collider*>(object->getUserPointer()), layerMask,
                       triggers);
    if (!isBody(kind) || !object->getCollisionShape()->isCompound()) return false;
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (accepts(*static_cast<const Collider*>(compound->getChildShape(i)->getUserPointer()),
                    layerMask, triggers))
            return true;
    return false;
}

// Calls fn(collider) for each collider of a Bullet object.
template <class Fn>
void forEachCollider(const btCollisionObject* object, Fn&& fn) {
    // Standalone objects name their collider on the object itself, while a compound's parts name
    // theirs on the child shapes. A body without parts calls fn for nothing.
    const int kind = object->getUserIndex();
    if (kind == KindStatic || kind == KindTrigger) {
        fn(*static_cast<Collider*>(object->getUserPointer()));
        return;
    }
    if (!isBody(kind) || !object->getCollisionShape()->isCompound()) return;
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        fn(*static_cast<Collider*>(compound->getChildShape(i)->getUserPointer()));
}

// Calls fn(collider, shape, pose) for each collider of a Bullet object, with its shape where
// Bullet has it.
template <class Fn>
void forEachShape(const btCollisionObject& object, Fn&& fn) {
    const int kind = object.getUserIndex();
    if (kind == KindStatic || kind == KindTrigger) {
        fn(*static_cast<Collider*>(object.getUserPointer()), *object.getCollisionShape(),
           object.getWorldTransform());
        return;
    }
    if (!isBody(kind) || !object.getCollisionShape()->isCompound()) return;
    const auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape& shape = *compound->getChildShape(i);
        // Child transforms are relative to the body object's origin, its centre of mass, so the
        // product gives the part's world pose.
        fn(*static_cast<Collider*>(shape.getUserPointer()), shape,
           object.getWorldTransform() * compound->getChildTransform(i));
    }
}

// The first registration number among an object's colliders, kept on the Bullet object so a
// query can put candidates in order without looking at their colliders; never above it.
int orderKey(std::uint64_t order) {
    // Bullet's user index is a signed int, so larger numbers are clamped. Objects past the clamp
    // share one key, which makes the key a lower bound on the order and not a unique number. A
    // body without parts, whose first order is the largest 64-bit value, also ends up at the
    // clamp.
    return static_cast<int>(std::min<std::uint64_t>(order, std::numeric_limits<int>::max()));
}

int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    // For a compound Bullet reports the child's index in the triangle field, which is why that
    // field is read for shapes that have no triangles.
    return info ? info->m_triangleIndex : -1;
}

// The layer a Bullet object stands on: its collider's object, or its body's.
int layerOf(const btCollisionObject& object) {
    const int kind = object.getUserIndex();
    if (kind == KindStatic || kind == KindTrigger)
        return static_cast<const Collider*>(object.getUserPointer())->gameObject().layer();
    // In the simulation a body collides as the layer of its own object, whatever layers its parts
    // on child objects have. Queries and the trigger pass look at the part's layer instead.
    if (isBody(kind)) return static_cast<const Rigidbody*>(object.getUserPointer())->gameObject().layer();
    return -1;
}

bool layersIgnored(const std::array<std::uint32_t, Layers::Count>& ignored, int a, int b) {
    // A layer out of range is not ignored, so such objects collide with everything rather than
    // fall through the ground.
    if (a < 0 || b < 0 || a >= Layers::Count || b >= Layers::Count) return false;
    // One row is enough because setLayersIgnored writes both directions of a pair.
    return ((ignored[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u) != 0;
}

// Simulation pairs: triggers are handled by the trigger pass, two bodies that nothing moves
// (static, kinematic) have nothing to resolve, and layers that do not meet pass through.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const std::array<std::uint32_t, Layers::Count>& ignoredLayers)
        : ignored(ignoredLayers) {}

    // Bullet asks this when two bounds begin to overlap and then keeps the pair, so a later change
    // in the answer takes effect only once forgetBulletPairs has renewed the proxies.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        const int kindA = objectA->getUserIndex();
        const int kindB = objectB->getUserIndex();
        if (kindA == KindTrigger || kindB == KindTrigger) return false;
        if (kindA != KindDynamic && kindB != KindDynamic) return false;
        if (layersIgnored(ignored, layerOf(*objectA), layerOf(*objectB))) return false;
        // A body without colliders still has a rigid body with the shared empty shape, so that it
        // can fall and be pushed, but it has nothing to touch.
        return objectA->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE &&
               objectB->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
    }

    // A reference to the world's own table, so changes to it are seen without making a new filter.
    // The table has to outlive the filter.
    const std::array<std::uint32_t, Layers::Count>& ignored;
};

struct SweepQuery final : btCollisionWorld::ConvexResultCallback {
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 point;
        btVector3 normal;
    };

    SweepQuery(int layerMask, QueryTriggerInteraction triggers)
        : mask(layerMask), triggerUse(triggers) {}

    // Passes an object if one of its colliders qualifies; addSingleResult then sorts out the
    // single parts.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return anyAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                           triggerUse);
    }
    // Keeps every hit: the closest fraction stays at 1 so nothing is pruned.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        Collider* c =
            colliderOf(result.m_hitCollisionObject, childIndexOf(result.m_localShapeInfo));
        // Returning the unchanged fraction lets Bullet go on to further shapes after a rejected
        // part, just as it does after an accepted one.
        if (!c || !accepts(*c, mask, triggerUse)) return m_closestHitFraction;
        // Bullet says by flag whether the normal is still in the hit object's frame. If so, it is
        // turned by that object's basis, so that Found holds world normals throughout.
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                      result.m_hitNormalLocal;
        found.push_back({c, result.m_hitFraction, result.m_hitPointLocal, n});
        return m_closestHitFraction;
    }

    int mask;
    QueryTriggerInteraction triggerUse;
    std::vector<Found> found;
};

// Colliders that really overlap a probe object (Bullet also reports near misses within its
// margins: only penetrating contacts count).
struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const btCollisionObject* probeObject, int layerMask,
                 QueryTriggerInteraction triggers)
        : probe(probeObject), mask(layerMask), triggerUse(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return anyAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                           triggerUse);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() >= 0.0f) return 0.0f;
        // Bullet may hand over the two objects in either order, so the probe is recognised by
        // pointer and the other one is taken.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == probe ? b : a;
        Collider* c = colliderOf(other->getCollisionObject(), other->m_index);
        // A contact test may give several points for the same part, so a collider is added only if
        // it is not in the list yet.
        if (c && accepts(*c, mask, triggerUse) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0.0f;
    }

    const btCollisionObject* probe;
    int mask;
    QueryTriggerInteraction triggerUse;
    std::vector<Collider*> found;
};

// Broadphase candidates with the order key of their colliders.
struct OrderedCandidates final : btBroadphaseAabbCallback {
    explicit OrderedCandidates(std::vector<std::pair<std::uint64_t, btCollisionObject*>>& out)
        : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // An object without a key (Bullet's -1) is taken first, which is always safe.
        const int key = object->getUserIndex2();
        found.emplace_back(key < 0 ? 0u : static_cast<std::uint64_t>(key), object);
        return true;
    }
    std::vector<std::pair<std::uint64_t, btCollisionObject*>>& found;
};

// Collects objects by bounds alone, including those whose shapes do not touch the box; the caller
// does the exact test.
struct AabbCollector final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*> found;
};

btTransform bodyTransform(const Vector3& position, const Quaternion& rotation,
                          const Vector3& centerOfMass) {
    // Bullet places a body by its centre of mass, the scene by the object's origin. An unturned
    // body at (2, 0, 0) with its centre of mass at (0, 1, 0) gets the Bullet origin (2, 1, 0).
    // writeBackDynamicBodies undoes the same sum, and the two have to stay inverse to each other.
    return toBullet(position + rotation * centerOfMass, rotation);
}

}  // namespace

// --- set-up ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world)
    : WorldService(world),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pairFilter_(std::make_unique<PairFilter>(ignoredLayers_)),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()),
      movingGrid_(std::make_unique<BodyGrid>(kMovingCell)),
      standingGrid_(std::make_unique<BodyGrid>(kStandingCell)) {
    // With a callback set, Bullet no longer compares group and mask bits itself. It keeps just the
    // pointer, so the filter must live as long as the pair cache uses it.
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    dynamics_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders get their bounds updated when they move, not every step.
    dynamics_->setForceUpdateAllAabbs(false);
    // No object has been added yet, so this only fills the ignore table that PairFilter and the
    // trigger pass read.
    applySceneLayerCollisions();
}

// Takes effect for pairs already touching as well, because the Bullet pairs are renewed right
// after the table changes. Trigger overlaps follow at the next trigger pass, which reads the table
// itself.
void PhysicsWorld::ignoreLayerCollision(int layer1, int layer2, bool ignore) {
    setLayersIgnored(layer1, layer2, ignore);
    forgetBulletPairs();
}

void PhysicsWorld::setLayersIgnored(int layer1, int layer2, bool ignore) {
    // Layers out of range are passed over silently, so the shifts and array accesses below stay in
    // range.
    if (layer1 < 0 || layer2 < 0 || layer1 >= Layers::Count || layer2 >= Layers::Count) return;
    const auto set = [&](int a, int b) {
        std::uint32_t& bits = ignoredLayers_[static_cast<std::size_t>(a)];
        const std::uint32_t bit = 1u << static_cast<unsigned>(b);
        // For layers 2 and 5 this sets or clears bit 5 in row 2 and, by the second call, bit 2 in
        // row 5. With both layers equal, the two calls write the same bit.
        bits = ignore ? (bits | bit) : (bits & ~bit);
    };
    set(layer1, layer2);
    set(layer2, layer1);
}

void PhysicsWorld::forgetBulletPairs() {
    // Bullet finds its pairs again (through the filter) for proxies made anew, and a body at
    // rest on what it no longer meets wakes up to fall.
    btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        // Objects outside the broadphase have no proxy to renew. Making the proxy anew drops the
        // object's old pairs, and the next search for pairs asks the filter again.
        if (objects[i]->getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(objects[i]);
        if (objects[i]->getUserIndex() == KindDynamic) objects[i]->activate(true);
    }
}

bool PhysicsWorld::getIgnoreLayerCollision(int layer1, int layer2) const {
    return layersIgnored(ignoredLayers_, layer1, layer2);
}

void PhysicsWorld::applySceneLayerCollisions() {
    // Starts from everything meeting everything, so earlier calls to ignoreLayerCollision are lost
    // when the scene's settings are applied.
    ignoredLayers_.fill(0u);
    // A layer named as a key meets just the layers it lists; one not named as a key meets all that
    // do not exclude it. Since bits are only ever set here, one side leaving the other out is
    // enough to separate them: if A lists B but B does not list A, they pass through each other.
    for (const auto& [layer, meets] : world().sceneManager().activeScene().layerCollisions) {
        const int self = Layers::define(layer);
        // A layer that could not be given a number has no row in the table and is skipped; the
        // same goes for names in the list.
        if (self < 0) continue;
        std::uint32_t met = 0;
        for (const std::string& other : meets)
            if (const int l = Layers::define(other); l >= 0) met |= 1u << static_cast<unsigned>(l);
        // Walks all layer numbers, the layer itself among them, so a layer that does not list
        // itself does not collide with its own kind. setLayersIgnored is used so that the pairs
        // are renewed once at the end, not for each bit.
        for (int other = 0; other < Layers::Count; ++other)
            if (((met >> static_cast<unsigned>(other)) & 1u) == 0) setLayersIgnored(self, other, true);
    }
    forgetBulletPairs();
}

PhysicsWorld::~PhysicsWorld() {
    // The World destroys every object before its services, so these lists are normally
    // empty by now; whatever is left is taken out of Bullet before it goes.
    for (Collider* c : colliders_) {
        // Colliders go before bodies, as detach reaches into the body the collider is attached to.
        // It may mark that body dirty, but nothing is built again here.
        detach(*c);
        c->registered_ = false;
    }
    for (Rigidbody* rb : bodies_) {
        // Takes the object out of Bullet and the grid while both still exist. Clearing the list of
        // parts then leaves no pointers to colliders behind.
        unbuild(*rb);
        rb->registered_ = false;
        rb->parts_.clear();
    }
}

Vector3 PhysicsWorld::gravity() const { return fromBullet(dynamics_->getGravity()); }

void PhysicsWorld::setGravity(const Vector3& gravity) {
    // A NaN or infinite gravity would spread into the velocity and position of bodies at the next
    // step, so the old value stays.
    if (!gravity.isFinite()) return;
    dynamics_->setGravity(toBullet(gravity));
    // Bullet passes the change only to awake bodies.
    for (Rigidbody* rb : bodies_)
        if (rb->simulated_ && !rb->isKinematic_ && rb->useGravity_) {
            // Bodies with gravity turned off keep the zero gravity that build gave them, and
            // kinematic ones take none. Sleeping bodies are set here and then woken, or they would
            // hang in the air under the new gravity.
            rb->simulated_->setGravity(toBullet(gravity));
            rb->simulated_->activate(true);
        }
}

// --- registration ------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    // The number is given at each registration, so a collider that leaves and comes back goes to
    // the end of the order. It has to be set before attach, which copies it onto the Bullet
    // object.
    collider.order_ = nextOrder_++;
    colliders_.add(collider);
    attach(collider);
    // attach may only have marked a body dirty, which leaves it without a Bullet object until this
    // call.
    buildDirtyBodies();
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (!collider.registered_) return;
    // Runs while the collider is still registered and attached, because it has to find the body
    // and the grid that hold it.
    detach(collider);
    collider.registered_ = false;
    colliders_.remove(collider);
    // Its overlaps end silently: nothing is told about an object that is going away.
    if (collider.triggerPairs_ > 0)
        std::erase_if(overlaps_, [&](const TriggerPair& p) {
            if (p.first != &collider && p.second != &collider) return false;
            --p.first->triggerPairs_;
            --p.second->triggerPairs_;
            return true;
        });
    buildDirtyBodies();
}

// Attaches anew with the same registration number and leaves the overlap list alone. A trigger
// that still overlaps after the change therefore sends neither an exit nor a second enter.
void PhysicsWorld::refreshCollider(Collider& collider) {
    if (!collider.registered_) return;
    detach(collider);
    attach(collider);
    buildDirtyBodies();
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.registered_) return;
    // Set before the colliders are looked at, as bodyFor sees registered bodies only.
    body.registered_ = true;
    bodies_.add(body);
    // Needed even when no collider is found below: a body without parts gets its Bullet object
    // too, with the empty shape.
    markDirty(body);
    // Colliders below it now move with it.
    for (Collider* c : body.gameObject().getComponentsInChildren<Collider>(true))
        if (c->registered_ && c->attached_ != &body && bodyFor(*c) == &body) {
            // Only colliders whose nearest body is now this one move over; those under another
            // body further down keep theirs. Detaching first removes the collider from its former
            // body or ends its life as a static object.
            detach(*c);
            attach(*c);
        }
    buildDirtyBodies();
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (!body.registered_) return;
    // Drops the compound before the parts' shapes are released below, so Bullet does not keep
    // pointers to freed shapes.
    unbuild(body);
    // Cleared before the colliders are attached again, or bodyFor would hand them straight back to
    // this body.
    body.registered_ = false;
    body.dirty_ = false;
    bodies_.remove(body);
    // A pointer left in the list would be followed by buildDirtyBodies, perhaps after the body is
    // gone.
    std::erase(dirty_, &body);
    // Its colliders fall back to the next body up, or become static.
    auto parts = std::move(body.parts_);
    body.parts_.clear();
    // The parts need no detach, as the compound is gone and the list was moved away. Their links
    // are cleared by hand and attach makes each a new shape under its new owner.
    for (Collider* c : parts) {
        c->inCompound_ = false;
        c->attached_ = nullptr;
        c->shape_.reset();
        attach(*c);
    }
    // And the triggers riding on it, in registration order.
    auto riders = body.riders_;
    std::sort(riders.begin(), riders.end(),
              [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    for (Collider* c : riders) {
        detach(*c);
        attach(*c);
    }
    buildDirtyBodies();
}

void PhysicsWorld::refreshBody(Rigidbody& body) {
    if (!body.registered_) return;
    markDirty(body);
    buildDirtyBodies();
    // Triggers riding on it follow it into Bullet's world or out of it, in registration order.
    auto riders = body.riders_;
    std::sort(riders.begin(), riders.end(),
              [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    for (Collider* c : riders)
        if (c->object_ && inBroadphase(*c->object_) == body.outsideSimulation()) {
            detach(*c);
            attach(*c);
        }
}

// --- the Bullet side -----------------------------------------------------------------

Rigidbody* PhysicsWorld::bodyFor(const Collider& collider) const {
    // Starts at the collider's own object and climbs, so the nearest registered body wins.
    // Unregistered bodies are passed over and the search goes on above them.
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->registered_)
                return rb;
    return nullptr;
}

// Expects a collider with no shape or Bullet object in use. For a solid part it only joins the
// body's list and marks the body dirty, so the caller must see to it that buildDirtyBodies runs
// afterwards.
void PhysicsWorld::attach(Collider& collider) {
    collider.scale_ = absolute(collider.transform().lossyScale());
    collider.shape_ = collider.makeShape(collider.scale_);
    // This is how a hit on one child of a compound finds its way back to the collider.
    collider.shape_->setUserPointer(&collider);
    collider.attached_ = bodyFor(collider);
    if (collider.attached_ && !collider.isTrigger_) {
        collider.inCompound_ = true;
        collider.attached_->parts_.push_back(&collider);
        markDirty(*collider.attached_);
        return;
    }
    collider.inCompound_ = false;
    // A trigger under a body stays an object of its own, so that it can overlap without adding to
    // the body's mass or contacts. The list of riders lets the body take it along when it leaves
    // or changes sides.
    if (collider.attached_) collider.attached_->riders_.push_back(&collider);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape_.get());
    object->setUserPointer(&collider);
    object->setUserIndex(collider.isTrigger_ ? KindTrigger : KindStatic);
    int flags = object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    // Contacts with a trigger give no push. The pair filter already keeps triggers out of the
    // simulation pairs; the flag says the same on the object itself.
    if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Bullet keeps static objects asleep; their bounds are updated as they move.
    object->setActivationState(ISLAND_SLEEPING);
    object->setUserIndex2(orderKey(collider.order_));
    collider.object_ = std::move(object);
    // The pose has to be set before the object is added, because Bullet works out its first bounds
    // from it.
    placeStandalone(collider);
    // A trigger riding on a body outside the simulation stays out of Bullet as well and is
    // counted, so that queries know they must look for it in the grid.
    if (collider.attached_ && collider.attached_->outsideSimulation())
        ++outside_;
    else
        dynamics_->addCollisionObject(collider.object_.get(), kGroup, kMask);
    // Comes after the object may have joined the broadphase: placeInGrid takes one without a proxy
    // for an outside object and would widen the outside bounds for nothing.
    placeInGrid(*collider.object_);
}

void PhysicsWorld::detach(Collider& collider) {
    // A part has no Bullet object of its own; it leaves by having the whole compound dropped and
    // built again without it.
    if (collider.inCompound_ && collider.attached_) {
        std::erase(collider.attached_->parts_, &collider);
        markDirty(*collider.attached_);  // drops the compound that points at the shape
    }
    if (collider.object_) {
        if (collider.attached_) std::erase(collider.attached_->riders_, &collider);
        // Runs while attached_ is still set, because gridOf uses it to choose the grid the object
        // was placed in.
        removeFromGrid(*collider.object_);
        leaveBullet(*collider.object_);
        collider.object_.reset();
    }
    // Last of all, since by now neither a compound nor a collision object points at the shape.
    collider.shape_.reset();
    collider.attached_ = nullptr;
    collider.inCompound_ = false;
}

void PhysicsWorld::leaveBullet(btCollisionObject& object) {
    // The proxy tells where the object really is. The body's settings may already have changed by
    // the time it is taken out, so asking outsideSimulation here could pick the wrong side and
    // upset the count.
    if (inBroadphase(object))
        dynamics_->removeCollisionObject(&object);  // a rigid body's way out too
    else
        --outside_;
}

void PhysicsWorld::placeStandalone(Collider& collider) {
    // The collider's centre goes through the full transform, scale included, and becomes the
    // origin of the Bullet object. The pose is remembered so that syncStandalone can see later
    // moves.
    collider.syncedPosition_ = collider.transform().transformPoint(collider.center_);
    collider.syncedRotation_ = collider.transform().rotation();
    collider.object_->setWorldTransform(
        toBullet(collider.syncedPosition_, collider.syncedRotation_));
}

void PhysicsWorld::markDirty(Rigidbody& body) {
    // The Bullet side goes at once, not when the body is rebuilt, so callers may replace or free
    // shapes right after this. The flag keeps a body from entering the list twice when several of
    // its colliders change.
    unbuild(body);
    if (!body.dirty_) {
        body.dirty_ = true;
        dirty_.push_back(&body);
    }
}

void PhysicsWorld::unbuild(Rigidbody& body) {
    if (!body.body_) return;
    // Asks the Bullet object how it was built, not the body's present setting. Outside bodies are
    // built with the kinematic flag too, so the other branch runs only where a rigid body exists.
    if (body.body_->isKinematicObject()) {
        // A body let go by its transform starts at rest.
        body.velocity_ = Vector3::zero();
        body.angularVelocity_ = Vector3::zero();
    } else {
        // Saved so that build can give the velocities back: a moving body goes on moving when a
        // collider is added to it.
        body.velocity_ = fromBullet(body.simulated_->getLinearVelocity());
        body.angularVelocity_ = fromBullet(body.simulated_->getAngularVelocity());
    }
    removeFromGrid(*body.body_);
    leaveBullet(*body.body_);
    body.simulated_ = nullptr;
    body.body_.reset();
    // Released after the Bullet object that used it as its shape.
    body.compound_.reset();
}

namespace {

struct PartPose {
    Vector3 position;
    Quaternion rotation;
};

// A collider's pose in its body's frame (the body object's position and rotation).
PartPose partPose(const Rigidbody& body, const Collider& part, const Vector3& bodyPosition,
                  const Quaternion& bodyRotation) {
    // A part on the body's own object depends on scale and centre alone: scale 2 and centre (0, 1,
    // 0) give (0, 2, 0). Skipping the way through world space avoids rounding that would make the
    // part seem to shift as the body moves.
    if (&part.gameObject() == &body.gameObject())
        return {Vector3::scale(part.transform().lossyScale(), part.center()),
                Quaternion::identity()};
    // Takes the world pose back into the body's frame, leaving scale out because it is already
    // built into the shape. For an unturned body at (10, 0, 0) and a part centred at (10, 1.5, 0),
    // the result is (0, 1.5, 0).
    const Quaternion inverse = Quaternion::inverse(bodyRotation);
    return {inverse * (part.transform().transformPoint(part.center()) - bodyPosition),
            (inverse * part.transform().rotation()).normalized()};
}

// Bullet multiplies the changes of velocity by this factor: 0 freezes an axis and 1 leaves it
// free.
btVector3 linearFactor(RigidbodyConstraints c) {
    return {hasConstraints(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            hasConstraints(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            hasConstraints(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 angularFactor(RigidbodyConstraints c) {
    return {hasConstraints(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasConstraints(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasConstraints(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace

// Makes the Bullet side from the body's settings, parts and present pose. It expects the old one
// to be gone already, which markDirty sees to, and the parts to have their shapes.
void PhysicsWorld::build(Rigidbody& body) {
    const Vector3 position = body.transform().position();
    const Quaternion rotation = body.transform().rotation();

    // The centre of mass is the volume-weighted centre of the parts.
    Vector3 weighted;
    float totalWeight = 0.0f;
    for (Collider* part : body.parts_) {
        const PartPose pose = partPose(body, *part, position, rotation);
        part->partPosition_ = pose.position;
        part->partRotation_ = pose.rotation;
        btVector3 lo, hi;
        part->shape_->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        // The volume of the part's unturned bounds stands for its share of the mass. Boxes of
        // volume 1 at height 0 and volume 3 at height 2 put the centre at (0 * 1 + 2 * 3) / 4 =
        // 1.5. The lower limit keeps flat parts from weighing nothing and the total above zero.
        const float weight = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
        weighted += pose.position * weight;
        totalWeight += weight;
    }
    body.centerOfMass_ = totalWeight > 0.0f ? weighted / totalWeight : Vector3::zero();

    btCollisionShape* shape = emptyShape_.get();
    if (!body.parts_.empty()) {
        const int count = static_cast<int>(body.parts_.size());
        // Bullet builds a search tree over the children only when told to: 8 parts are walked one
        // by one, 9 get a tree.
        body.compound_ = std::make_unique<btCompoundShape>(count > 8, count);
        // Children are added in the order of the list of parts, and syncBody relies on child i
        // being part i. Their poses are shifted by the centre of mass, as Bullet takes a body's
        // origin for that point.
        for (Collider* part : body.parts_)
            body.compound_->addChildShape(
                toBullet(part->partPosition_ - body.centerOfMass_, part->partRotation_),
                part->shape_.get());
        shape = body.compound_.get();
    }

    const bool kinematic = body.isKinematic_;
    // Bullet takes a body of mass zero as one that no force or contact can move.
    const float mass = kinematic ? 0.0f : body.mass_;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (!kinematic) {
        if (body.compound_)
            body.compound_->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1.0f, 1.0f, 1.0f) * (0.4f * mass);
    }
    const btTransform start = bodyTransform(position, rotation, body.centerOfMass_);
    std::uint64_t firstOrder = std::numeric_limits<std::uint64_t>::max();
    // The smallest number among the parts becomes the object's key, so that queries which take
    // objects in key order meet no collider earlier than its object.
    for (const Collider* part : body.parts_) firstOrder = std::min(firstOrder, part->order_);
    if (body.outsideSimulation()) {
        // Queries and triggers need only its shape and pose: a bare collision object, half
        // the size of a rigid body.
        body.body_ = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *body.body_;
        object.setCollisionShape(shape);
        object.setWorldTransform(start);
        // Set to the same pose, so the object starts with no movement pending between the two.
        object.setInterpolationWorldTransform(start);
        object.setUserPointer(&body);
        object.setUserIndex(KindKinematic);
        object.setUserIndex2(orderKey(firstOrder));
        object.setCollisionFlags(object.getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        object.setActivationState(DISABLE_DEACTIVATION);
        ++outside_;
        // Holds the centre of mass, not the object's origin, and matches what stepOutside compares
        // with. Starting at the present pose makes the first step give a velocity of zero.
        body.stepPosition_ = fromBullet(start.getOrigin());
        body.stepRotation_ = rotation;
        body.syncedPosition_ = position;
        body.syncedRotation_ = rotation;
        placeInGrid(object);
        return;
    }
    // No motion state is passed: syncBody writes poses into Bullet and writeBackDynamicBodies
    // reads them out directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = start;
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = kSleepingThreshold;
    info.m_angularSleepingThreshold = kSleepingThreshold;
    auto simulated = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *simulated;
    body.simulated_ = simulated.get();
    body.body_ = std::move(simulated);
    rb.setUserPointer(&body);
    rb.setUserIndex(kinematic ? KindKinematic : KindDynamic);
    rb.setUserIndex2(orderKey(firstOrder));
    if (kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body that fell asleep would no longer carry along what rests on it as its
        // transform moves, so it stays awake.
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setLinearFactor(linearFactor(body.constraints_));
        rb.setAngularFactor(angularFactor(body.constraints_));
        if (body.detection_ != CollisionDetectionMode::Discrete && body.compound_) {
            btVector3 lo, hi;
            body.compound_->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 extent = hi - lo;
            const float thinnest = std::min({extent.x(), extent.y(), extent.z()});
            // Bullet sweeps the body once it moves farther in one step than half its thinnest
            // side, using a sphere small enough to fit inside. For bounds of 1 by 2 by 0.5 the
            // threshold is 0.25 and the radius 0.2.
            rb.setCcdMotionThreshold(0.5f * thinnest);
            rb.setCcdSweptSphereRadius(0.4f * thinnest);
        }
    }
    // Set before the body is added, because adding it would otherwise give it the world's gravity.
    // The flag also keeps later changes of the world's gravity away from it.
    if (!body.useGravity_) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    dynamics_->addRigidBody(&rb, kGroup, kMask);
    if (!body.useGravity_) rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    if (!kinematic) {
        // Bullet would still move a body along a frozen axis by a velocity set on it.
        body.velocity_ = body.withoutFrozenMoves(body.velocity_);
        body.angularVelocity_ = body.withoutFrozenTurns(body.angularVelocity_);
        // Gives back the velocities that unbuild saved or that were set while there was no Bullet
        // body.
        rb.setLinearVelocity(toBullet(body.velocity_));
        rb.setAngularVelocity(toBullet(body.angularVelocity_));
    }
    // Remembers the pose just used, so that the next sync does not take it for a move made by
    // hand.
    body.syncedPosition_ = position;
    body.syncedRotation_ = rotation;
    placeInGrid(rb);
}

// Builds what is dirty and raises the change count even when nothing is. Paths that only mark
// bodies have to end here, or those bodies stay missing from simulation and queries.
void PhysicsWorld::buildDirtyBodies() {
    // Every change of the Bullet side ends here.
    ++changes_;
    // The list is taken over and cleared before the loop, so it stays valid whatever is added
    // while building. A body that was unregistered in the meantime is passed over.
    auto pending = std::move(dirty_);
    dirty_.clear();
    for (Rigidbody* rb : pending) {
        rb->dirty_ = false;
        if (rb->registered_) build(*rb);
    }
}

// --- each step -----------------------------------------------------------------------

void PhysicsWorld::physicsStep(float fixedDeltaTime) {
    // Transforms come first, so that the simulation and the trigger pass both see what scripts
    // moved since the last step.
    syncAll(fixedDeltaTime);
    if (fixedDeltaTime > 0.0f) {
        applyForcesAndDrag(fixedDeltaTime);
        // Zero substeps make Bullet take one step of exactly this length, without its own clock or
        // interpolation between steps. The caller has to keep the step length steady.
        dynamics_->stepSimulation(fixedDeltaTime, 0);
        writeBackDynamicBodies();
        ++changes_;  // the simulation moved the dynamic bodies
    }
    // Overlaps are found in full before the first handler is called, so handlers may change the
    // world without disturbing the search. This runs for a zero time step too.
    deliver(updateTriggerOverlaps());
}

// Passing no time moves poses only. Velocities of outside bodies are left for the next real step,
// because they need a time to divide by.
void PhysicsWorld::syncTransforms() { syncAll(0.0f); }

void PhysicsWorld::syncAll(float stepTime) {
    // Attaching a collider anew after a change of scale leaves this list as it is, so the loop may
    // do it on the way.
    for (Collider* c : colliders_)
        if (c->object_) syncStandalone(*c);
    // The count includes triggers outside Bullet as well as bodies. With one thread the pool would
    // only add cost.
    if (outside_ >= kSyncAheadFrom && Threads::count() > 1) syncOutsideAhead(stepTime);
    for (Rigidbody* rb : bodies_) syncBody(*rb, stepTime);
    // Bodies whose parts changed scale were only marked in the loop above.
    buildDirtyBodies();
}

// Tells whether a body's sync touches nothing but the body itself: no rebuild due, not in Bullet's
// world, no part on a child object and no change of scale. Anything else goes through syncBody on
// the calling thread.
bool PhysicsWorld::syncsByPoseAlone(const Rigidbody& body) {
    if (!body.body_ || body.dirty_ || !body.outsideSimulation()) return false;
    for (const Collider* part : body.parts_)
        if (&part->gameObject() != &body.gameObject() ||
            absolute(part->transform().lossyScale()) != part->scale_)
            return false;
    return true;
}

void PhysicsWorld::syncOutsideAhead(float stepTime) {
    // The threads write only to the body at their own slot and its Bullet object. The grid is
    // shared by all, so placing is left to syncBody, which the flags tell what was done.
    Threads::forRanges(
        static_cast<int>(bodies_.slots()),
        [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                Rigidbody* body = bodies_.at(static_cast<std::size_t>(i));
                // Slots of the list can be empty.
                if (!body || !syncsByPoseAlone(*body)) continue;
                const Vector3 position = body->transform().position();
                const Quaternion rotation = body->transform().rotation();
                const bool moved =
                    position != body->syncedPosition_ || rotation != body->syncedRotation_;
                // Called whether the body moved or not, since a body that stopped has to get its
                // velocity set back to zero.
                if (stepTime > 0.0f) stepOutside(*body, stepTime, moved);
                if (moved) {
                    body->body_->setWorldTransform(
                        bodyTransform(position, rotation, body->centerOfMass_));
                    body->syncedPosition_ = position;
                    body->syncedRotation_ = rotation;
                }
                body->syncedAhead_ = true;
                body->movedAhead_ = moved;
            }
        },
        kSyncAheadGrain);
}

void PhysicsWorld::syncStandalone(Collider& collider) {
    // A new scale needs a new shape, and attach also places the object, so nothing is left to do.
    // The registration number and current overlaps are kept.
    if (absolute(collider.transform().lossyScale()) != collider.scale_) {
        detach(collider);
        attach(collider);
        return;
    }
    const Vector3 position = collider.transform().transformPoint(collider.center_);
    const Quaternion rotation = collider.transform().rotation();
    // The comparison is exact, so even the smallest move is passed on, while an unmoved collider
    // costs no update of its bounds.
    if (position == collider.syncedPosition_ && rotation == collider.syncedRotation_) return;
    collider.syncedPosition_ = position;
    collider.syncedRotation_ = rotation;
    collider.object_->setWorldTransform(toBullet(position, rotation));
    // The world was told not to refresh the bounds of resting objects each step. Without this call
    // Bullet would go on finding the collider at its old place.
    if (inBroadphase(*collider.object_)) dynamics_->updateSingleAabb(collider.object_.get());
    placeInGrid(*collider.object_);
}

void PhysicsWorld::syncBody(Rigidbody& body, float stepTime) {
    // Finishes what syncOutsideAhead began: the pose and velocity are in place and only the shared
    // grid still has to hear of a move. The flag is cleared so that the next sync starts afresh.
    if (body.syncedAhead_) {
        body.syncedAhead_ = false;
        if (body.movedAhead_) placeInGrid(*body.body_);
        return;
    }
    if (!body.body_) return;  // rebuilt at its present pose anyway
    const bool outside = body.outsideSimulation();
    const Vector3 position = body.transform().position();
    const Quaternion rotation = body.transform().rotation();

    for (std::size_t i = 0; i < body.parts_.size(); ++i) {
        Collider& part = *body.parts_[i];
        const Vector3 scale = absolute(part.transform().lossyScale());
        // The loop goes on after a change, so all rescaled parts get their new shapes in one pass
        // and the body is built once.
        if (scale != part.scale_) {
            markDirty(body);  // first, so no compound points at the old shape
            part.scale_ = scale;
            part.shape_ = part.makeShape(scale);
            part.shape_->setUserPointer(&part);
            continue;
        }
        // Once the body is dirty its compound is gone, and build will work out the poses of all
        // parts anyway.
        if (body.dirty_ || &part.gameObject() == &body.gameObject()) continue;
        // A part on a child object (an animated limb) follows it inside the body.
        const PartPose pose = partPose(body, part, position, rotation);
        if (Vector3::approximately(pose.position, part.partPosition_, kPartMoveTolerance) &&
            Quaternion::angle(pose.rotation, part.partRotation_) <= kPartTurnTolerance)
            continue;
        part.partPosition_ = pose.position;
        part.partRotation_ = pose.rotation;
        // The centre of mass stays where build put it, even as limbs move; recomputing it would
        // shift all the other children. The index is that of the list of parts, which matches the
        // order of the children.
        body.compound_->updateChildTransform(
            static_cast<int>(i), toBullet(pose.position - body.centerOfMass_, pose.rotation));
        if (!outside) dynamics_->updateSingleAabb(body.body_.get());
        placeInGrid(*body.body_);
    }
    if (body.dirty_) return;

    const bool moved = position != body.syncedPosition_ || rotation != body.syncedRotation_;
    if (outside && stepTime > 0.0f) stepOutside(body, stepTime, moved);
    if (!moved) return;
    // A kinematic body follows its transform; a dynamic one moved by hand is teleported.
    const btTransform t = bodyTransform(position, rotation, body.centerOfMass_);
    // Kinematic bodies get just the world pose. Bullet works out their velocity from the gap to
    // the older interpolation pose, so that contacts feel the motion.
    body.body_->setWorldTransform(t);
    if (!body.isKinematic_) {
        // For a teleported dynamic body both poses are set, so the jump is not taken for motion.
        // It is woken because it may no longer rest on anything.
        body.body_->setInterpolationWorldTransform(t);
        body.body_->activate(true);
    }
    if (!outside) dynamics_->updateSingleAabb(body.body_.get());
    placeInGrid(*body.body_);
    body.syncedPosition_ = position;
    body.syncedRotation_ = rotation;
}

void PhysicsWorld::stepOutside(Rigidbody& body, float stepTime, bool moved) {
    // What Bullet tells of a kinematic body it steps: how its centre of mass moved since the
    // step before.
    const Vector3 position = body.transform().position();
    const Quaternion rotation = body.transform().rotation();
    // Asking moved alone is not enough: a sync between two steps may already have taken in the
    // move, leaving the synced pose up to date and the step pose behind. Only when both agree did
    // the body stand still.
    if (!moved && body.stepPosition_ == position + rotation * body.centerOfMass_ &&
        body.stepRotation_ == rotation) {
        body.velocity_ = Vector3::zero();
        body.angularVelocity_ = Vector3::zero();
        return;
    }
    const btTransform now = bodyTransform(position, rotation, body.centerOfMass_);
    btVector3 linear, angular;
    // Divides by the step time, which callers ensure is above zero. A centre of mass that went 0.1
    // along x in 0.02 seconds gives a velocity of 5.
    btTransformUtil::calculateVelocity(toBullet(body.stepPosition_, body.stepRotation_), now,
                                       stepTime, linear, angular);
    body.velocity_ = fromBullet(linear);
    body.angularVelocity_ = fromBullet(angular);
    body.stepPosition_ = fromBullet(now.getOrigin());
    body.stepRotation_ = rotation;
}

void PhysicsWorld::applyForcesAndDrag(float dt) {
    for (Rigidbody* rb : bodies_) {
        // Kinematic bodies and those outside the simulation take no forces from here.
        if (!rb->simulated_ || rb->isKinematic_) continue;
        // The collected force works for one step and is then cleared. The body is woken, since
        // Bullet does not move a sleeping one.
        if (rb->pendingForce_ != Vector3::zero()) {
            rb->simulated_->applyCentralForce(toBullet(rb->pendingForce_));
            rb->simulated_->activate(true);
            rb->pendingForce_ = Vector3::zero();
        }
        // Bullet damps by (1 - d)^dt; drag slows by 1 / (1 + drag * dt) per step.
        const auto damping = [dt](float drag) {
            // Solving (1 - d)^dt = 1 / (1 + drag * dt) for d. With a drag of 1 and a step of 0.02,
            // d is 1 - 1.02^-50, about 0.63, and one step then multiplies the velocity by 1 /
            // 1.02, about 0.98. Without drag d is 0. dt must be above zero.
            return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
        };
        rb->simulated_->setDamping(damping(rb->drag_), damping(rb->angularDrag_));
    }
}

void PhysicsWorld::writeBackDynamicBodies() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_ || rb->isKinematic_) continue;
        // Even a body that fell asleep at the end of the step moved during it.
        placeInGrid(*rb->body_);
        if (!rb->body_->isActive()) continue;
        const btTransform& t = rb->body_->getWorldTransform();
        const Quaternion rotation = fromBullet(t.getRotation());
        Transform& transform = rb->transform();
        // Undoes bodyTransform: the object's origin lies one turned centre of mass away from
        // Bullet's origin.
        transform.setPosition(fromBullet(t.getOrigin()) - rotation * rb->centerOfMass_);
        transform.setRotation(rotation);
        // Kept as read back, so the next step sees no change unless someone moves it.
        rb->syncedPosition_ = transform.position();
        rb->syncedRotation_ = transform.rotation();
    }
    // Triggers riding on dynamic bodies follow them now, before the trigger pass.
    for (Collider* c : colliders_)
        if (c->object_ && c->attached_ && !c->attached_->isKinematic_) syncStandalone(*c);
}

// --- triggers ------------------------------------------------------------------------

bool PhysicsWorld::TriggerPair::operator<(const TriggerPair& other) const {
    // Compares registration numbers rather than addresses, so the order of events is the same from
    // run to run.
    if (first->order_ != other.first->order_) return first->order_ < other.first->order_;
    return second->order_ < other.second->order_;
}

bool PhysicsWorld::TriggerPair::operator==(const TriggerPair& other) const {
    // Which of the two is the trigger is left out, as the same two colliders make the same pair.
    return first == other.first && second == other.second;
}

namespace {

// The colliders of one Bullet object that really overlap a trigger.
struct PairQuery final : btCollisionWorld::ContactResultCallback {
    explicit PairQuery(const btCollisionObject* triggerObject) : trigger(triggerObject) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that are near but apart, with a distance of zero or more;
        // those are not overlaps.
        if (point.getDistance() >= 0.0f) return 0.0f;
        const btCollisionObjectWrapper* other = a->getCollisionObject() == trigger ? b : a;
        Collider* c = colliderOf(other->getCollisionObject(), other->m_index);
        if (c && std::find(touching.begin(), touching.end(), c) == touching.end())
            touching.push_back(c);
        return 0.0f;
    }

    const btCollisionObject* trigger;
    std::vector<Collider*> touching;
};

}  // namespace

// Adds the pairs one trigger forms at present. Candidates come from bounds, and a contact test on
// the shapes then decides.
void PhysicsWorld::overlapsOfTrigger(Collider& trigger, std::vector<TriggerPair>& out) const {
    btCollisionObject* self = trigger.object_.get();
    // Bullet's objects from its broadphase, the ones kept outside it from the grid.
    btVector3 lo, hi;
    if (const btBroadphaseProxy* proxy = self->getBroadphaseHandle()) {
        // The bounds Bullet keeps for the trigger are used where it has them. An outside trigger
        // has none, so they are worked out from its shape and widened by the grid's padding.
        lo = proxy->m_aabbMin;
        hi = proxy->m_aabbMax;
    } else {
        self->getCollisionShape()->getAabb(self->getWorldTransform(), lo, hi);
        const btVector3 pad(BodyGrid::Padding, BodyGrid::Padding, BodyGrid::Padding);
        lo -= pad;
        hi += pad;
    }
    AabbCollector candidates;
    broadphase_->aabbTest(lo, hi, candidates);
    // Bullet's trees know nothing of the bodies outside its world, so those are added from the
    // moving grid.
    outsideCandidates(lo, hi, candidates.found);
    for (btCollisionObject* object : candidates.found) {
        if (object == self) continue;
        const int kind = object->getUserIndex();
        if (kind == KindStatic || kind == KindTrigger) {
            const auto* other = static_cast<const Collider*>(object->getUserPointer());
            if (kind == KindTrigger && other->order_ < trigger.order_)
                continue;                                           // its own walk finds us
            if (!trigger.attached_ && !other->attached_) continue;  // one of the two needs a body
            // A trigger does not react to another trigger on its own body; the test on bodies
            // below leaves out the body's solid parts in the same way.
            if (trigger.attached_ && trigger.attached_ == other->attached_) continue;
        } else if (isBody(kind)) {
            const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
            // A body without parts has no compound and so nothing to overlap.
            if (rb == trigger.attached_ || !rb->compound_) continue;
        } else {
            continue;
        }
        PairQuery query(self);
        dynamics_->contactPairTest(self, object, query);
        for (Collider* other : query.touching) {
            // Looks at the layers of the two colliders' own objects, so parts of one body can
            // answer differently.
            if (layersIgnored(ignoredLayers_, trigger.gameObject().layer(), other->gameObject().layer()))
                continue;
            // The collider registered first leads the pair, so a pair looks the same whichever
            // side found it; the flag tells which one is the trigger. When trigger 7 meets
            // collider 4 the pair is (4, 7) with the flag false.
            out.push_back(trigger.order_ < other->order_ ? TriggerPair{&trigger, other, true}
                                                         : TriggerPair{other, &trigger, false});
        }
    }
}

std::vector<PhysicsWorld::TriggerEvent> PhysicsWorld::updateTriggerOverlaps() {
    std::vector<TriggerPair> current;
    for (Collider* c : colliders_)
        if (c->isTrigger_ && c->object_) overlapsOfTrigger(*c, current);
    // std::unique removes neighbours only, and the set differences below need both lists sorted by
    // the same operator.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    std::vector<TriggerPair> ended;
    std::vector<TriggerPair> started;
    // Comparing old with new gives the changes: if pairs A and B overlapped before and B and C do
    // now, A has ended, C has started and B reports nothing.
    std::set_difference(overlaps_.begin(), overlaps_.end(), current.begin(), current.end(),
                        std::back_inserter(ended));
    std::set_difference(current.begin(), current.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(started));
    // Replaced only after both differences are taken, and before events are delivered, so a
    // handler that removes a collider works on the current list.
    overlaps_ = std::move(current);

    std::vector<TriggerEvent> events;
    events.reserve(ended.size() + started.size());
    const auto event = [](const TriggerPair& p, bool enter) {
        return p.triggerFirst ? TriggerEvent{p.first, p.second, enter}
                              : TriggerEvent{p.second, p.first, enter};
    };
    for (const TriggerPair& p : ended) {
        // The counts say how many entries of the overlap list name a collider; removeCollider
        // relies on them to skip its search.
        --p.first->triggerPairs_;
        --p.second->triggerPairs_;
    }
    for (const TriggerPair& p : started) {
        ++p.first->triggerPairs_;
        ++p.second->triggerPairs_;
    }
    // Exits come before enters, so code that goes straight from one trigger into another hears of
    // leaving first.
    for (const TriggerPair& p : ended) events.push_back(event(p, false));
    for (const TriggerPair& p : started) events.push_back(event(p, true));
    return events;
}

void PhysicsWorld::deliver(const std::vector<TriggerEvent>& events) {
    // Handlers may destroy, hide or move anything: every call checks again what is alive.
    const auto bodyObject = [](const Collider& c) -> GameObject* {
        // Gives null when the body sits on the collider's own object, so that object is not told
        // twice about the same event.
        GameObject* o = c.attached_ ? &c.attached_->gameObject() : nullptr;
        return o == &c.gameObject() ? nullptr : o;
    };
    for (const TriggerEvent& e : events) {
        Collider* trigger = e.trigger.get();
        Collider* other = e.other.get();
        // The references come back empty for colliders that an earlier handler destroyed.
        if (!trigger || !other) continue;
        if (trigger->gameObject().destroyQueued() || other->gameObject().destroyQueued()) continue;
        const Ref<GameObject> triggerObject(trigger->gameObject());
        const Ref<GameObject> otherObject(other->gameObject());
        // The trigger's side first, then the side that touched it; each side is the
        // collider's object and, when it differs, the object of its body.
        const Ref<GameObject> recipients[4][2] = {
            {triggerObject, otherObject},
            {bodyObject(*trigger), otherObject},
            {otherObject, triggerObject},
            {bodyObject(*other), triggerObject},
        };
        for (const auto& [who, told] : recipients) {
            // Checked before each call, since the handler just called may have destroyed either
            // object.
            if (!who || !told || who->destroyQueued() || told->destroyQueued()) continue;
            // Only the object being told has to be active; the one it is told about may be hidden.
            if (!who->activeInHierarchy()) continue;
            if (e.enter)
                world().deliverTriggerEnter(*who, *told);
            else
                world().deliverTriggerExit(*who, *told);
        }
    }
}

// --- queries -------------------------------------------------------------------------

namespace {

// A segment as Bullet's broadphase ray walk takes it.
struct BroadphaseRay {
    BroadphaseRay(const btVector3& start, const btVector3& end, const btVector3& grow)
        : from(start), to(end), aabbMin(-grow), aabbMax(grow) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // Dividing by a zero component would give infinity; Bullet's box test expects this
            // large number instead.
            inverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            signs[i] = inverse[i] < 0.0f;
        }
        // The length of the segment, as dir is the unit vector along it. Start and end must
        // differ, which callers make sure of by returning early for a length of zero.
        lambdaMax = dir.dot(to - from);
    }
    // The test the walk makes at each node of its trees.
    bool meets(const btDbvtVolume& volume) const {
        // Widens the volume instead of the ray, so a swept box can be tested as a line: with a
        // grow of 0.5, a side from 1 to 2 becomes 0.5 to 2.5.
        btVector3 bounds[2] = {volume.Mins() - aabbMax, volume.Maxs() - aabbMin};
        float tmin = 1.0f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
    }

    btVector3 from, to, aabbMin, aabbMax, inverse;
    unsigned int signs[3];
    float lambdaMax;
};

// Bullet's broadphase ray walk over both of its trees, as btDbvtBroadphase::rayTest walks
// them but with a stack of the call's own (Bullet's is shared by every caller).
struct LeafCollector final : btDbvt::ICollide {
    explicit LeafCollector(std::vector<const btCollisionObject*>& out) : found(out) {}
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    std::vector<const btCollisionObject*>& found;
};

// The bounds Bullet's broadphase keeps for an object (padded, and late for bodies that moved
// in the step): the grid's candidates are narrowed to those Bullet would have found, so the
// answers stay Bullet's even where a query only grazes an object's bounds.
const btDbvtVolume& broadphaseVolume(const btCollisionObject& object) {
    // Valid only for an object in the broadphase, so callers ask inBroadphase first.
    return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf->volume;
}

}  // namespace

BodyGrid& PhysicsWorld::gridOf(const btCollisionObject& object) const {
    const int kind = object.getUserIndex();
    // Colliders that ride on a body go with the bodies. The answer has to be the same when an
    // object is placed and when it is removed, so attached_ may not change in between.
    const bool moves =
        isBody(kind) || static_cast<const Collider*>(object.getUserPointer())->attached_;
    return moves ? *movingGrid_ : *standingGrid_;
}

void PhysicsWorld::placeInGrid(btCollisionObject& object) {
    const int key = object.getUserIndex2();
    gridOf(object).place(object, key < 0 ? 0u : static_cast<std::uint64_t>(key));
    if (inBroadphase(object)) return;
    // How far the objects outside Bullet's world may lie, for the length of endless queries:
    // it only grows, which only makes such a query go a little farther than it needs.
    const BodyGrid::Entry& e = movingGrid_->entryOf(object);
    const Vector3 lo{e.lo[0], e.lo[1], e.lo[2]};
    const Vector3 hi{e.hi[0], e.hi[1], e.hi[2]};
    // One infinite or NaN bound would stay in the running box for good and spoil the length of
    // each later endless query.
    if (!lo.isFinite() || !hi.isFinite()) return;
    outsideLo_ = {std::min(outsideLo_.x, lo.x), std::min(outsideLo_.y, lo.y),
                  std::min(outsideLo_.z, lo.z)};
    outsideHi_ = {std::max(outsideHi_.x, hi.x), std::max(outsideHi_.y, hi.y),
                  std::max(outsideHi_.z, hi.z)};
}

template <class Out>
void PhysicsWorld::outsideCandidates(const btVector3& lo, const btVector3& hi, Out& out) const {
    // Spares the walk in worlds where Bullet has everything.
    if (outside_ == 0) return;
    // One buffer per thread, kept between calls so that its memory is used again and queries on
    // different threads do not share it.
    thread_local std::vector<const BodyGrid::Object*> entries;
    entries.clear();
    movingGrid_->overlapping(lo, hi, entries);
    for (const BodyGrid::Object* e : entries)
        if (!inBroadphase(*e->object)) {
            // Serves two kinds of list: plain objects for the trigger pass, and objects paired
            // with their order for box queries.
            if constexpr (std::is_same_v<typename Out::value_type, btCollisionObject*>)
                out.push_back(e->object);
            else
                out.emplace_back(e->order, e->object);
        }
}

void PhysicsWorld::removeFromGrid(btCollisionObject& object) { gridOf(object).remove(object); }

void PhysicsWorld::segmentCandidates(const btVector3& from, const btVector3& to,
                                     const btVector3& grow,
                                     std::vector<const btCollisionObject*>& out) const {
    const BroadphaseRay ray(from, to, grow);
    // Short queries use both grids. Long ones, and those with referenceQueries_ set, walk Bullet's
    // trees.
    if (!referenceQueries_ && !walksFar(from, to)) {
        thread_local std::vector<const BodyGrid::Object*> entries;
        entries.clear();
        // A grid entry without a proxy is taken as it is; one that Bullet knows has to pass the
        // same test that the tree walk below would make.
        movingGrid_->alongSegment(from, to, grow, entries);
        standingGrid_->alongSegment(from, to, grow, entries);
        for (const BodyGrid::Object* e : entries)
            if (!inBroadphase(*e->object) || ray.meets(broadphaseVolume(*e->object)))
                out.push_back(e->object);
        return;
    }
    // The stack belongs to this call, so several threads can walk the trees at the same time.
    btAlignedObjectArray<const btDbvtNode*> stack;
    LeafCollector collect(out);
    auto& trees = static_cast<btDbvtBroadphase&>(*broadphase_).m_sets;
    for (const btDbvt& tree : trees)
        tree.rayTestInternal(tree.m_root, ray.from, ray.to, ray.inverse,
                             const_cast<unsigned int*>(ray.signs), ray.lambdaMax, ray.aabbMin,
                             ray.aabbMax, stack, collect);
    if (outside_ == 0) return;
    thread_local std::vector<const BodyGrid::Object*> entries;
    entries.clear();
    // Completes the tree walk with the objects Bullet does not have. Those it does have are left
    // out, or they would come twice.
    movingGrid_->alongSegment(from, to, grow, entries);
    for (const BodyGrid::Object* e : entries)
        if (!inBroadphase(*e->object)) out.push_back(e->object);
}

void PhysicsWorld::boxCandidates(
    const btVector3& lo, const btVector3& hi,
    std::vector<std::pair<std::uint64_t, btCollisionObject*>>& out) const {
    // Either way gives the same kind of list, each object with the order key of its first
    // collider, in no particular order.
    if (!referenceQueries_) {
        thread_local std::vector<const BodyGrid::Object*> entries;
        entries.clear();
        movingGrid_->overlapping(lo, hi, entries);
        standingGrid_->overlapping(lo, hi, entries);
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        for (const BodyGrid::Object* e : entries)
            if (!inBroadphase(*e->object) || Intersect(broadphaseVolume(*e->object), box))
                out.emplace_back(e->order, e->object);
        return;
    }
    OrderedCandidates near(out);
    broadphase_->aabbTest(lo, hi, near);
    outsideCandidates(lo, hi, out);
}

bool PhysicsWorld::empty() const { return dynamics_->getNumCollisionObjects() == 0 && outside_ == 0; }

float PhysicsWorld::queryLength(const Vector3& origin, float maxDistance, float padding) const {
    // Written so that a NaN distance also fails. A result of zero tells the caller that there is
    // nothing to search.
    if (!(maxDistance > 0.0f) || empty()) return 0.0f;
    // An endless query ends past the farthest collider, which keeps Bullet's hit fraction
    // precise.
    btVector3 lo, hi;
    // The outside box holds something only once its low side is no longer above its high side.
    const bool outsideBounds = outside_ > 0 && outsideLo_.x <= outsideHi_.x;
    if (dynamics_->getNumCollisionObjects() > 0) {
        broadphase_->getBroadphaseAabb(lo, hi);
        if (outsideBounds) {
            lo.setMin(toBullet(outsideLo_));
            hi.setMax(toBullet(outsideHi_));
        }
    } else {
        if (!outsideBounds) return 0.0f;
        lo = toBullet(outsideLo_);
        hi = toBullet(outsideHi_);
    }
    // Takes the farther side of the box on each axis, which gives its farthest corner.
    const Vector3 farthest{std::max(std::fabs(origin.x - lo.x()), std::fabs(origin.x - hi.x())),
                           std::max(std::fabs(origin.y - lo.y()), std::fabs(origin.y - hi.y())),
                           std::max(std::fabs(origin.z - lo.z()), std::fabs(origin.z - hi.z()))};
    // With the farthest corner 3 and 4 away on two axes, an endless query is cut to 5 + 1 = 6,
    // plus the radius for a sphere. A shorter distance asked for is kept.
    return std::min(maxDistance, farthest.magnitude() + 1.0f + padding);
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
    return castRay(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) const {
    return castRay(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool PhysicsWorld::castRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers,
                           RaycastHit* hit) const {
    if (!origin.isFinite() || !direction.isFinite()) return false;
    const Vector3 dir = direction.normalized();
    // A direction without length has no ray, so the answer is no hit, not a test at the origin.
    if (dir == Vector3::zero()) return false;
    const float length = queryLength(origin, maxDistance, 0.0f);
    if (length <= 0.0f) return false;
    const btVector3 from = toBullet(origin);
    const btVector3 way = toBullet(dir);
    const btVector3 to = from + way * length;
    const btVector3 none(0.0f, 0.0f, 0.0f);

    // The nearest hit; of hits at the same distance, the collider registered first, so the
    // answer does not depend on the order candidates come in.
    Collider* nearest = nullptr;
    ShapeRayHit best;
    // Starts at the full length, so no hit is sought beyond the end. Each better hit lowers it and
    // cuts the work for the shapes that follow.
    best.distance = length;
    // checkBounds: an object from the grid counts only if Bullet's broadphase would have
    // offered it too, which is asked only once it has a hit to offer.
    const BroadphaseRay ray(from, to, none);
    const auto testObject = [&](const btCollisionObject& object, bool checkBounds,
                                const BodyGrid::Object* kept) {
        // The answer about bounds is kept for the whole object, so a compound with several parts
        // asks for it once at most.
        bool offered = !checkBounds;
        bool asked = !checkBounds;
        const auto testShape = [&](Collider& c, const btCollisionShape& shape,
                                   const btTransform& pose) {
            ShapeRayHit h;
            if (!accepts(c, layerMask, triggers) ||
                !raycastShape(shape, pose, from, way, best.distance, h))
                return;
            // Makes the result independent of the order of the walk. A nearer hit wins; at equal
            // distance the lower registration number does.
            if (nearest && (h.distance > best.distance ||
                            (h.distance == best.distance && c.order_ > nearest->order_)))
                return;
            if (!asked) {
                offered = !inBroadphase(object) || ray.meets(broadphaseVolume(object));
                asked = true;
            }
            if (!offered) return;
            nearest = &c;
            best = h;
        };
        // An entry that carries its shape and pose is tested directly, without going through the
        // collision object. Others are walked shape by shape.
        if (kept && kept->shape)
            testShape(*static_cast<Collider*>(kept->shape->getUserPointer()), *kept->shape,
                      kept->pose);
        else
            forEachShape(object, testShape);
    };
    if (!referenceQueries_ && !walksFar(from, to)) {
        // Without a hit to report, any hit is the answer.
        const auto visit = [&](const BodyGrid::Object& e) {
            testObject(*e.object, true, &e);
            return nearest && !hit;
        };
        // The standing grid is visited only when the first visit returns false. When hit details
        // are wanted the visitor gives false throughout, so both grids are searched for the
        // nearest.
        movingGrid_->visitAlongSegment(from, to, none, visit) ||
            standingGrid_->visitAlongSegment(from, to, none, visit);
    } else {
        thread_local std::vector<const btCollisionObject*> candidates;
        candidates.clear();
        segmentCandidates(from, to, none, candidates);
        for (const btCollisionObject* object : candidates) {
            // Without details to report, the first hit found ends the search.
            if (nearest && !hit) return true;
            testObject(*object, false, nullptr);
        }
    }
    if (!nearest) return false;
    if (!hit) return true;
    hit->distance = best.distance;
    hit->point = origin + dir * best.distance;
    hit->normal = fromBullet(best.normal);
    hit->collider = nearest;
    hit->rigidbody = nearest->attached_;
    return true;
}

bool PhysicsWorld::linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                            int layerMask, QueryTriggerInteraction triggers) const {
    const Vector3 line = end - start;
    const float length = line.magnitude();
    // Equal ends give no line to follow, and a NaN length fails here as well. It also guards the
    // division below.
    if (!(length > 0.0f)) return false;
    return raycast(start, line / length, hit, length, layerMask, triggers);
}

namespace {

bool sphereQueryValid(const Vector3& origin, float radius, const Vector3& direction) {
    // A radius of zero is allowed, and so is a direction without length: such a query reports only
    // what overlaps the sphere at its origin.
    return origin.isFinite() && direction.isFinite() && std::isfinite(radius) && radius >= 0.0f;
}

}  // namespace

void PhysicsWorld::overlapsOfProbe(const QueryProbe& probe, btCollisionObject& object,
                                   int layerMask, QueryTriggerInteraction triggers,
                                   std::vector<Collider*>& found) const {
    // Decided here where the answer is certain: a sphere against the usual shapes needs no
    // contact test, and Bullet's would say the same.
    const btVector3 center = probe.object.getWorldTransform().getOrigin();
    const float radius = probe.radius();
    thread_local std::vector<Collider*> certain;
    certain.clear();
    // With referenceQueries_ set nothing counts as certain, and Bullet's contact test decides for
    // all shapes.
    bool sure = !referenceQueries_;
    forEachShape(object, [&](Collider& c, const btCollisionShape& shape, const btTransform& pose) {
        if (!sure || !accepts(c, layerMask, triggers)) return;
        switch (sphereAgainstShape(shape, pose, center, radius)) {
            case SphereContact::Overlap:
                certain.push_back(&c);
                break;
            case SphereContact::Clear:
                break;
            case SphereContact::Unsure:
                // One unsure shape sends the whole object to Bullet. What was gathered so far is
                // dropped, and the contact test finds it again.
                sure = false;
                break;
        }
    });
    if (sure) {
        for (Collider* c : certain)
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return;
    }
    OverlapQuery overlap(&probe.object, layerMask, triggers);
    {
        // The contact test works through the dispatcher that all queries share, so queries on
        // several threads take turns here.
        const std::lock_guard lock(contactTests_);
        dynamics_->contactPairTest(const_cast<btCollisionObject*>(&probe.object), &object,
                                   overlap);
    }
    for (Collider* c : overlap.found)
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
}

void PhysicsWorld::sweepHits(const QueryProbe& probe, const Vector3& dir, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers,
                             std::vector<RaycastHit>& hits, const Wanted* wanted) const {
    const Vector3& origin = probe.origin;
    const float reach =
        dir == Vector3::zero() ? 0.0f : queryLength(origin, maxDistance, probe.radius());
    if (reach <= 0.0f) return;
    // A collider the sphere already overlaps keeps its overlap; the sweep meets each other
    // collider once.
    std::vector<const Collider*> kept;
    kept.reserve(hits.size());
    for (const RaycastHit& h : hits) kept.push_back(h.collider.get());
    // Sorted by address just for the binary search; the order of the results does not depend on
    // it.
    std::sort(kept.begin(), kept.end());
    const auto isKept = [&kept](const Collider* c) {
        return std::binary_search(kept.begin(), kept.end(), c);
    };

    // Bullet's sweep object by object, as convexSweepTest does it (the same candidates, the
    // same pair test); with wanted, leaving out the objects none of whose colliders can be
    // the answer: those already overlapped and those not wanted.
    SweepQuery sweep(layerMask, triggers);
    const btTransform from = probe.object.getWorldTransform();
    const btTransform to(btQuaternion::getIdentity(), toBullet(origin + dir * reach));
    btVector3 shapeLo, shapeHi;
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    probe.shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), btVector3(0, 0, 0), 1.0f, shapeLo,
                                      shapeHi);
    std::vector<const btCollisionObject*> candidates;
    // The upper bound of the sphere around the origin is its half size on each axis, so the
    // candidates are found by a widened line.
    segmentCandidates(from.getOrigin(), to.getOrigin(), shapeHi, candidates);
    const auto mayAnswer = [&](const btCollisionObject* object) {
        if (!wanted) return true;
        bool any = false;
        forEachCollider(object, [&](Collider& c) {
            // The predicate is asked before the contact is known, with the origin as the point and
            // a distance of 0. It therefore has to judge by the collider or body, not by where the
            // hit lies.
            any = any || (accepts(c, layerMask, triggers) && !isKept(&c) &&
                          (*wanted)(RaycastHit{origin, -dir, 0.0f, &c, c.attached_}));
        });
        return any;
    };
    // An object the sweep certainly passes by cannot give a hit.
    const auto staysClear = [&](const btCollisionObject* object) {
        // Skipping is allowed only if no accepted part can be hit; parts the query does not accept
        // count as clear. With referenceQueries_ set nothing is skipped.
        bool clear = !referenceQueries_;
        forEachShape(*object, [&](Collider& c, const btCollisionShape& shape,
                                  const btTransform& pose) {
            clear = clear && (!accepts(c, layerMask, triggers) ||
                              sweepStaysClear(shape, pose, from.getOrigin(), to.getOrigin(),
                                              probe.radius()));
        });
        return clear;
    };
    for (const btCollisionObject* object : candidates) {
        if (!anyAccepted(object, layerMask, triggers) || !mayAnswer(object) ||
            staysClear(object))
            continue;
        btCollisionWorld::objectQuerySingle(&probe.shape, from, to,
                                            const_cast<btCollisionObject*>(object),
                                            object->getCollisionShape(),
                                            object->getWorldTransform(), sweep, 0.0f);
    }
    // Nearest first, then by registration number. Several hits on one collider at the same
    // distance keep the order Bullet gave them.
    std::stable_sort(sweep.found.begin(), sweep.found.end(), [](const auto& a, const auto& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->order_ < b.collider->order_;
    });
    for (const auto& f : sweep.found) {
        const auto at = std::lower_bound(kept.begin(), kept.end(), f.collider);
        if (at != kept.end() && *at == f.collider) continue;
        // Inserting at the place found keeps the list sorted. As hits come nearest first, a
        // collider met at fractions 0.2 and 0.6 is reported once, at 0.2.
        kept.insert(at, f.collider);
        // The fraction is of the shortened sweep, not of the distance asked for: 0.25 of a reach
        // of 8 is a distance of 2.
        hits.push_back({fromBullet(f.point), fromBullet(f.normal).normalized(), f.fraction * reach,
                        f.collider, f.collider->attached_});
    }
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    int layerMask,
                                                    QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    if (!sphereQueryValid(origin, radius, direction) || empty())
        return hits;
    const QueryProbe probe(origin, radius);
    const Vector3 dir = direction.normalized();

    btVector3 lo, hi;
    probe.shape.getAabb(probe.object.getWorldTransform(), lo, hi);
    std::vector<std::pair<std::uint64_t, btCollisionObject*>> candidates;
    boxCandidates(lo, hi, candidates);
    std::vector<Collider*> overlapped;
    for (const auto& [order, object] : candidates)
        if (anyAccepted(object, layerMask, triggers))
            overlapsOfProbe(probe, *object, layerMask, triggers, overlapped);
    std::sort(overlapped.begin(), overlapped.end(),
              [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    // An overlap has no contact point from the sweep, so it reports the origin, a normal against
    // the direction and a distance of 0. These hits come first, by registration number, and the
    // sweep's hits follow by distance.
    for (Collider* c : overlapped) hits.push_back({origin, -dir, 0.0f, c, c->attached_});

    // Passes the overlaps along in hits, so the sweep leaves those colliders out.
    sweepHits(probe, dir, maxDistance, layerMask, triggers, hits);
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::sphereCastFirst(
    const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
    const std::function<bool(const RaycastHit&)>& wanted, int layerMask,
    QueryTriggerInteraction triggers) const {
    if (!sphereQueryValid(origin, radius, direction) || empty())
        return std::nullopt;
    const QueryProbe probe(origin, radius);
    const Vector3 dir = direction.normalized();

    // The objects whose bounds meet the sphere, taken in the order of their first collider
    // (a heap: usually the first few are enough).
    btVector3 lo, hi;
    probe.shape.getAabb(probe.object.getWorldTransform(), lo, hi);
    std::vector<std::pair<std::uint64_t, btCollisionObject*>> candidates;
    boxCandidates(lo, hi, candidates);
    // The standard heap keeps the largest on top, so the comparison is turned round to bring up
    // the smallest key.
    const auto later = [](const auto& a, const auto& b) { return a.first > b.first; };
    std::make_heap(candidates.begin(), candidates.end(), later);

    // Overlaps come first, in collider order: the first wanted one is the answer. Colliders
    // that are not wanted cannot be the answer, so they are not tested at all.
    std::vector<RaycastHit> hits;
    std::vector<Collider*> wantedHere;
    std::vector<Collider*> overlapped;
    std::optional<RaycastHit> best;
    std::uint64_t bestOrder = std::numeric_limits<std::uint64_t>::max();
    while (!candidates.empty()) {
        std::pop_heap(candidates.begin(), candidates.end(), later);
        const auto [first, object] = candidates.back();
        candidates.pop_back();
        // A key is never above the order of the object's colliders, and the heap gives keys in
        // rising order. With keys 3, 7 and 12 and an overlap of order 5 found in the first object,
        // 7 is already above 5 and nothing better can follow.
        if (first > bestOrder) break;
        if (!anyAccepted(object, layerMask, triggers)) continue;
        // An overlap's hit is known before the test: asking now is asking the same.
        wantedHere.clear();
        forEachCollider(object, [&](Collider& c) {
            // Colliders registered after the best one so far cannot win, so neither the predicate
            // nor the contact test is spent on them.
            if (c.order_ < bestOrder && accepts(c, layerMask, triggers) &&
                wanted(RaycastHit{origin, -dir, 0.0f, &c, c.attached_}))
                wantedHere.push_back(&c);
        });
        if (wantedHere.empty()) continue;
        overlapped.clear();
        overlapsOfProbe(probe, *object, layerMask, triggers, overlapped);
        for (Collider* c : overlapped) {
            // The contact test looks at the whole object and may also return parts that were not
            // asked for.
            if (std::find(wantedHere.begin(), wantedHere.end(), c) == wantedHere.end()) continue;
            RaycastHit hit{origin, -dir, 0.0f, c, c->attached_};
            if (c->order_ < bestOrder) {
                best = hit;
                bestOrder = c->order_;
            }
            hits.push_back(std::move(hit));
        }
    }
    // An overlap has a distance of 0, so it comes before any hit of the sweep and the sweep is not
    // needed.
    if (best) return best;

    // None was wanted, so every wanted overlap is known: the sweep's hits follow them.
    const std::size_t overlaps = hits.size();
    sweepHits(probe, dir, maxDistance, layerMask, triggers, hits, &wanted);
    // The predicate is asked again, now with the real point, normal and distance. The hits are in
    // order of distance, so the first one it takes is the nearest.
    for (std::size_t i = overlaps; i < hits.size(); ++i)
        if (wanted(hits[i])) return hits[i];
    return std::nullopt;
}

}  // namespace platform
