/*
 * Checks the physics queries and trigger calls of PhysicsWorld in small worlds whose geometry is
 * known. Builder functions place persons and boxes, and the fixtures reset the class-wide state
 * and build a new world before each of their tests. The query tests compare answers either with
 * values worked out by hand or with a second way of asking the same question. Trigger tests attach
 * recording components and read their logs after walking a person through; triggerCount and
 * journal are globals, so they are cleared before use. The last test plays one scripted trip with
 * different kinds of bodies and expects identical journals.
 */
#include "platform/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace platform {
namespace {

// The default for comparisons with hand-worked values; the sphere sweep against a capsule passes a
// wider 0.01 of its own.
constexpr float kTolerance = 1e-3f;

// Compares each component by itself, so a failure names the axis that is off. The checks are not
// fatal, and the calling test goes on after one fails.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// What a person of the crowd carries: a kinematic body and a capsule 1.4 high, radius 0.2,
// standing on its position.
GameObject& person(World& world, const std::string& name, const Vector3& position) {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition(position);
    Rigidbody& body = o.addComponent<Rigidbody>();
    // Gravity and contacts do not move a kinematic body, so a person stays where the test puts its
    // transform and moves only with it.
    body.setIsKinematic(true);
    body.setConstraints(RigidbodyConstraints::FreezeRotationY);
    CapsuleCollider& capsule = o.addComponent<CapsuleCollider>();
    // Half the height is 0.7, so around 0.65 the capsule spans y from -0.05 to 1.35 above the
    // position. The position itself therefore lies inside the capsule, which the overlap tests
    // depend on.
    capsule.setCenter({0.0f, 0.65f, 0.0f});
    capsule.setRadius(0.2f);
    capsule.setHeight(1.4f);
    o.setLayer("Gajos");
    return o;
}

GameObject& box(World& world, const std::string& name, const Vector3& position, const Vector3& size,
                const std::string& layer = "Default") {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    o.setLayer(layer);
    return o;
}

// Records the trigger calls an object receives, with the other object's tag.
struct TriggerLog : Component {
    // Holds copies taken during the call, so an entry stays readable after the other object has
    // moved on or been destroyed.
    struct Entry {
        bool enter;
        std::string otherName;
        std::string otherTag;
        float otherX;
    };
    void onTriggerEnter(GameObject& other) override { record(true, other); }
    void onTriggerExit(GameObject& other) override { record(false, other); }
    void record(bool enter, GameObject& other) {
        // The position is read at the moment of the call, which lets a test tell on which step of
        // a walk the call came.
        entries.push_back({enter, other.name(), other.tag(), other.transform().position().x});
    }
    std::vector<Entry> entries;
};

// Counts trigger calls where the component cannot be read afterwards (it is destroyed).
int triggerCount = 0;

// Enters and exits go into the same count, so a total of 0 rules out both. All instances share it,
// and TriggerTest::SetUp sets it back to zero.
struct CountTriggers : Component {
    void onTriggerEnter(GameObject&) override { ++triggerCount; }
    void onTriggerExit(GameObject&) override { ++triggerCount; }
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    // Builds the world without asking for PhysicsWorld, so a test can still look at a world that
    // has no physics yet, provided it adds no collider and does not call physics() first.
    void SetUp() override {
        resetClassWideState();
        world_ = std::make_unique<World>();
        // One physics step a frame.
        world_->setFrameStep(world_->time().fixedDeltaTime);
    }
    World& world() { return *world_; }
    PhysicsWorld& physics() { return world_->service<PhysicsWorld>(); }

    std::unique_ptr<World> world_;
};

// --- sweeps --------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, SphereSweepReportsTheCapsuleInItsWayWithItsObject) {
    GameObject& ahead = person(world(), "Ahead", {0.0f, 0.0f, 3.0f});
    // Passing Aside would need a reach of 2, but the radii add up to 0.25 + 0.2 = 0.45. TooFar
    // would be touched after about 8.55, beyond the sweep's length of 5.
    person(world(), "Aside", {2.0f, 0.0f, 3.0f});
    person(world(), "TooFar", {0.0f, 0.0f, 9.0f});

    auto hits = physics().sphereCastAll({0.0f, 0.5f, 0.0f}, 0.25f, Vector3::forward(), 5.0f);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject(), &ahead);
    EXPECT_EQ(hits[0].transform(), &ahead.transform());
    EXPECT_EQ(hits[0].rigidbody.get(), ahead.getComponent<Rigidbody>());
    // The distance is how far the sphere's centre travels until the surfaces touch, 2.55 here,
    // while the point lies on the capsule's surface at z 3 - 0.2 = 2.8.
    EXPECT_NEAR(hits[0].distance, 3.0f - 0.2f - 0.25f, 0.01f);
    expectNear(hits[0].point, {0.0f, 0.5f, 2.8f}, 0.01f);
    expectNear(hits[0].normal, Vector3::back(), 0.01f);
}

TEST_F(PhysicsWorldTest, SphereSweepListsOverlapsFirstThenHitsNearestFirst) {
    GameObject& far = person(world(), "Far", {0.0f, 0.0f, 4.0f});
    GameObject& near = person(world(), "Near", {0.0f, 0.0f, 2.0f});
    // Far is created before Near and Self comes last, so a list in order of creation would fail
    // the checks below.
    GameObject& self = person(world(), "Self", {0.0f, 0.0f, 0.0f});

    // The way the crowd sweeps: from a person's own position, which its capsule contains.
    const Vector3 origin{0.0f, 0.0f, 0.0f};
    auto hits = physics().sphereCastAll(origin, 0.1f, Vector3::forward(), 5.0f);

    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject(), &self);
    // A sphere that already overlaps at its start has no first point of touch. Such a hit carries
    // distance 0, the origin as its point and the reversed direction as its normal, so these are
    // compared exactly.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, origin);
    EXPECT_EQ(hits[0].normal, Vector3::back());
    EXPECT_EQ(hits[1].gameObject(), &near);
    EXPECT_EQ(hits[2].gameObject(), &far);
    EXPECT_LT(hits[1].distance, hits[2].distance);
}

TEST_F(PhysicsWorldTest, SphereSweepWithoutDirectionReportsOnlyOverlaps) {
    GameObject& here = person(world(), "Here", {0.0f, 0.0f, 0.0f});
    person(world(), "Ahead", {0.0f, 0.0f, 1.0f});

    // With no direction the length of 5 counts for nothing and the sweep becomes an overlap test
    // at the origin. Ahead stands 1 away and would be hit by a sweep going forward.
    auto hits = physics().sphereCastAll({0.0f, 0.5f, 0.0f}, 0.1f, Vector3::zero(), 5.0f);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject(), &here);
}

// The first hit of the whole list that a filter wants, as sphereCastFirst should give it.
std::optional<RaycastHit> firstWanted(const std::vector<RaycastHit>& hits,
                                      const std::function<bool(const RaycastHit&)>& wanted) {
    for (const RaycastHit& h : hits)
        if (wanted(h)) return h;
    // An empty result stands for a list in which no hit passed, the same answer expected of
    // sphereCastFirst.
    return std::nullopt;
}

TEST_F(PhysicsWorldTest, SphereSweepFirstGivesTheFirstWantedHitOfTheWholeList) {
    // A crowd with piles (several persons on one spot), walls on another layer and a trigger.
    Random::initState(7);
    std::vector<GameObject*> persons;
    for (int i = 0; i < 60; ++i) {
        const Vector2 spot = Random::insideUnitCircle() * 4.0f;
        // Every fifth person, 12 of the 60, stands on the same spot. A sweep from there begins
        // with many overlaps at distance 0, so the order among equals is tested too.
        const Vector3 at = i % 5 == 0 ? Vector3{1.0f, 0.0f, 1.0f} : Vector3{spot.x, 0.0f, spot.y};
        persons.push_back(&person(world(), "P" + std::to_string(i), at));
    }
    // This wall is on another layer than WallB, and neither is on the persons' layer, so the mask
    // of persons alone must leave out both.
    box(world(), "WallA", {0.0f, 0.5f, 4.5f}, {8.0f, 1.0f, 0.2f}, "Water");
    box(world(), "WallB", {-4.5f, 0.5f, 0.0f}, {0.2f, 1.0f, 8.0f});
    GameObject& zone = world().createGameObject("Zone");
    zone.addComponent<SphereCollider>().setIsTrigger(true);
    zone.getComponent<SphereCollider>()->setRadius(1.5f);
    world().runFrames(1);

    const int gajos = Layers::nameToLayer("Gajos");
    // The filter is handed the person the query starts from, so one table serves all queries; the
    // lambda named wanted below binds that person for each call.
    struct Filter {
        const char* what;
        std::function<bool(const RaycastHit&, const GameObject& self)> wanted;
    };
    const Filter filters[] = {
        {"someone else on the persons' layer",
         [gajos](const RaycastHit& h, const GameObject& self) {
             // A hit without a transform is refused before its layer is read. Names tell persons
             // apart here because each was given its own number.
             const Transform* t = h.transform();
             return t && t->gameObject().layer() == gajos && t->gameObject().name() != self.name();
         }},
        {"anything", [](const RaycastHit&, const GameObject&) { return true; }},
        {"nothing", [](const RaycastHit&, const GameObject&) { return false; }},
        {"walls only",
         [](const RaycastHit& h, const GameObject&) {
             // Searching backwards from position 0 can match at the very start alone, so this
             // accepts names that begin with "Wall".
             return h.gameObject() && h.gameObject()->name().rfind("Wall", 0) == 0;
         }},
    };
    const QueryTriggerInteraction triggerUses[] = {QueryTriggerInteraction::Ignore,
                                                   QueryTriggerInteraction::Collide};
    int found = 0;
    for (int q = 0; q < 150; ++q) {
        const GameObject& self = *persons[static_cast<std::size_t>(q) % persons.size()];
        // The start lies on the axis of the person's own capsule, between 0 and 1 above its
        // position, so the sphere starts out overlapping that person.
        const Vector3 origin =
            self.transform().position() + Vector3::up() * Random::range(0.0f, 1.0f);
        const Vector2 way = Random::insideUnitCircle();
        // Nine of the 150 queries have no direction at all. The others use a point inside the unit
        // circle, whose length is in general below 1, so directions that are not normalised are
        // covered as well.
        const Vector3 direction = q % 17 == 0 ? Vector3::zero() : Vector3{way.x, 0.0f, way.y};
        const float radius = Random::range(0.05f, 0.4f);
        const float length = Random::range(0.3f, 4.0f);
        const int mask = q % 3 == 0 ? Layers::DefaultRaycastLayers : (1 << gajos);
        // Four filters times two trigger settings make 8 comparisons a query, 1200 in all. The 300
        // with the filter that wants nothing can add nothing to found.
        for (const Filter& f : filters) {
            for (QueryTriggerInteraction triggers : triggerUses) {
                SCOPED_TRACE(std::string(f.what) + ", query " + std::to_string(q));
                const auto wanted = [&](const RaycastHit& h) { return f.wanted(h, self); };
                // The full list is the yardstick: its first wanted hit must be the very one that
                // sphereCastFirst returns for the same arguments.
                const auto all =
                    physics().sphereCastAll(origin, radius, direction, length, mask, triggers);
                const auto expected = firstWanted(all, wanted);
                const auto first =
                    physics().sphereCastFirst(origin, radius, direction, length, wanted, mask,
                                              triggers);
                // This has to be fatal, because the checks below dereference both results; when
                // both are empty there is nothing more to compare.
                ASSERT_EQ(first.has_value(), expected.has_value());
                if (!first) continue;
                ++found;
                // The collider is compared and not just the distance: persons in the pile share
                // distance 0, so a different choice among them would show nowhere else. The
                // numbers are compared exactly, with no tolerance.
                EXPECT_EQ(first->collider.get(), expected->collider.get());
                EXPECT_EQ(first->rigidbody.get(), expected->rigidbody.get());
                EXPECT_EQ(first->distance, expected->distance);
                EXPECT_EQ(first->point, expected->point);
                EXPECT_EQ(first->normal, expected->normal);
            }
        }
    }
    EXPECT_GT(found, 300);  // the cases are not all empty
}

TEST_F(PhysicsWorldTest, SphereSweepFirstLooksNoFurtherThanTheFirstWantedOverlap) {
    std::vector<GameObject*> pile;
    for (int i = 0; i < 40; ++i)
        pile.push_back(&person(world(), "P" + std::to_string(i), Vector3::zero()));
    world().runFrames(1);
    int asked = 0;
    // Refuses the first person and accepts any other, while counting how often it is asked; the
    // count shows how far the search went.
    const auto notTheFirst = [&](const RaycastHit& h) {
        ++asked;
        return h.gameObject() != pile[0];
    };

    const auto hit =
        physics().sphereCastFirst(Vector3::zero(), 0.25f, Vector3::forward(), 0.75f, notTheFirst);

    ASSERT_TRUE(hit.has_value());
    // All 40 persons overlap the start at distance 0, and the one created second is expected right
    // after the refused first.
    EXPECT_EQ(hit->gameObject(), pile[1]);
    EXPECT_EQ(hit->distance, 0.0f);
    // One call refuses pile[0] and one accepts pile[1]; the other 38 overlaps must not be offered
    // to the filter.
    EXPECT_EQ(asked, 2);
}

TEST_F(PhysicsWorldTest, SphereSweepFirstByWorldFindsNothingWithoutPhysics) {
    // The filter accepts everything, so the empty result comes from the world having no physics
    // and not from a refused hit.
    const auto hit = Physics::sphereCastFirst(world(), Vector3::zero(), 0.2f, Vector3::forward(),
                                              1.0f, [](const RaycastHit&) { return true; });
    EXPECT_FALSE(hit.has_value());
}

// --- rays ----------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, RayWithoutAHitAskedForAnswersWhetherTheNearestHitExists) {
    // A crowd with piles, a wall on another layer and a trigger, rays from inside and out.
    Random::initState(9);
    for (int i = 0; i < 80; ++i) {
        const Vector2 spot = Random::insideUnitCircle() * 4.0f;
        // Every fourth person, 20 of the 80, shares one spot, so a ray through it meets many
        // capsules at the same distance.
        const Vector3 at = i % 4 == 0 ? Vector3{-1.0f, 0.0f, 1.0f} : Vector3{spot.x, 0.0f, spot.y};
        person(world(), "P" + std::to_string(i), at);
    }
    box(world(), "Wall", {0.0f, 0.5f, 4.5f}, {8.0f, 1.0f, 0.2f}, "Water");
    GameObject& zone = world().createGameObject("Zone");
    zone.addComponent<SphereCollider>().setIsTrigger(true);
    world().runFrames(1);
    const int masks[] = {Layers::DefaultRaycastLayers, 1 << Layers::nameToLayer("Gajos"),
                         1 << Layers::nameToLayer("Water")};
    int hits = 0;
    for (int q = 0; q < 400; ++q) {
        // Origins reach 6 from the middle while the crowd stays within 4, so rays start both among
        // the persons and outside them.
        const Vector2 at = Random::insideUnitCircle() * 6.0f;
        const Vector2 way = Random::insideUnitCircle();
        const Vector3 origin{at.x, Random::range(0.0f, 1.5f), at.y};
        const Vector3 direction{way.x, Random::range(-0.2f, 0.2f), way.y};
        const float length = Random::range(0.2f, 5.0f);
        const int mask = masks[q % 3];
        // The mask goes by q % 3 and the trigger setting by q % 2, so all six combinations come
        // round every six rays.
        const auto triggers =
            q % 2 == 0 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
        RaycastHit hit;
        const bool nearest = physics().raycast(origin, direction, hit, length, mask, triggers);
        // This overload answers yes or no and names no hit, so the existence of a hit is all that
        // can be compared with the nearest-hit call above.
        EXPECT_EQ(physics().raycast(origin, direction, length, mask, triggers), nearest)
            << "ray " << q;
        hits += nearest ? 1 : 0;
    }
    EXPECT_GT(hits, 50);  // the cases are not all misses
    EXPECT_LT(hits, 350);  // nor all hits
}

TEST_F(PhysicsWorldTest, RayReportsHitPointNormalAndDistance) {
    // The three shapes stand 10 apart along x, so that each ray can meet just the one it is aimed
    // at.
    GameObject& cube = box(world(), "Cube", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    GameObject& man = person(world(), "Man", {10.0f, 0.0f, 0.0f});
    GameObject& ball = world().createGameObject("Ball");
    ball.transform().setPosition({-10.0f, 0.0f, 0.0f});
    ball.addComponent<SphereCollider>().setRadius(1.5f);

    struct Case {
        const char* what;
        Vector3 origin, direction;
        GameObject* object;
        Vector3 point, normal;
        float distance;
    };
    // The expected values follow from the shapes. The cube's faces lie at 1 and -1, so the ray
    // from x -5 meets x -1 after 4; the ball's radius is 1.5, so the ray from z 5 meets it at z
    // 1.5 after 3.5.
    const Case cases[] = {
        {"box side",
         {-5.0f, 0.5f, 0.0f},
         Vector3::right(),
         &cube,
         {-1.0f, 0.5f, 0.0f},
         Vector3::left(),
         4.0f},
        {"box top",
         {0.3f, 10.0f, 0.2f},
         Vector3::down(),
         &cube,
         {0.3f, 1.0f, 0.2f},
         Vector3::up(),
         9.0f},
        // The capsule's height is the whole height: its top is 0.65 + 0.7 above its feet.
        {"capsule top",
         {10.0f, 10.0f, 0.0f},
         Vector3::down(),
         &man,
         {10.0f, 1.35f, 0.0f},
         Vector3::up(),
         8.65f},
        {"capsule side",
         {10.0f, 0.65f, -5.0f},
         Vector3::forward(),
         &man,
         {10.0f, 0.65f, -0.2f},
         Vector3::back(),
         4.8f},
        {"sphere",
         {-10.0f, 0.0f, 5.0f},
         Vector3::back(),
         &ball,
         {-10.0f, 0.0f, 1.5f},
         Vector3::forward(),
         3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(physics().raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.gameObject(), c.object);
        expectNear(hit.point, c.point);
        expectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, c.distance, kTolerance);
    }
}

TEST_F(PhysicsWorldTest, RayEndsAtItsMaximumDistanceAndLinecastAtItsEnd) {
    box(world(), "Cube", {0.0f, 0.0f, 5.0f}, Vector3::one());
    RaycastHit hit;
    // The cube's near face is at z 5 - 0.5 = 4.5, so lengths of 4.4 and 4.6 lie just short of it
    // and just past it.
    EXPECT_FALSE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, 4.4f));
    EXPECT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, 4.6f));
    EXPECT_FALSE(physics().linecast(Vector3::zero(), {0.0f, 0.0f, 4.4f}, hit));
    ASSERT_TRUE(physics().linecast(Vector3::zero(), {0.0f, 0.0f, 4.6f}, hit));
    expectNear(hit.point, {0.0f, 0.0f, 4.5f});
    EXPECT_FALSE(physics().raycast(Vector3::zero(), Vector3::zero(), hit)) << "no direction";
    EXPECT_FALSE(physics().linecast(Vector3::one(), Vector3::one(), hit)) << "no length";
}

TEST_F(PhysicsWorldTest, RayStartingInsideAColliderDoesNotReportIt) {
    // The crowd's late-step rays start inside the person's own capsule.
    person(world(), "Self", {0.0f, 0.0f, 0.0f});
    // Both capsules have radius 0.2 and stand 0.4 apart, so they touch at z 0.2. The ray leaves
    // Self exactly where it enters Other, and the entry must be reported, not the exit.
    GameObject& other = person(world(), "Other", {0.0f, 0.0f, 0.4f});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0.0f, 1.0f, 0.0f}, Vector3::forward(), hit, 0.25f));
    EXPECT_EQ(hit.gameObject(), &other);
    EXPECT_NEAR(hit.distance, 0.2f, kTolerance);
}

TEST_F(PhysicsWorldTest, LayerMaskExcludesOtherLayers) {
    Layers::define("Walls");
    Layers::define("Gajos");
    GameObject& wall = box(world(), "Wall", {0.0f, 0.0f, 2.0f}, Vector3::one(), "Walls");
    // Lowered by 1, the capsule spans y from -1.05 to 0.35, so the ray at y 0 meets it. Along that
    // ray come the wall at z 1.5, the man at 3.8 and the hidden box at 5.5.
    GameObject& man = person(world(), "Man", {0.0f, -1.0f, 4.0f});
    GameObject& hidden =
        box(world(), "Hidden", {0.0f, 0.0f, 6.0f}, Vector3::one(), "Ignore Raycast");

    struct Case {
        const char* what;
        int mask;
        GameObject* expected;
    };
    // Each expected object is the nearest one whose layer is in the mask. With Ignore Raycast and
    // Default it is the hidden box, since no object here is on Default.
    const Case cases[] = {
        {"walls only", Layers::mask({"Walls"}), &wall},
        {"people only", Layers::mask({"Gajos"}), &man},
        {"both", Layers::mask({"Walls", "Gajos"}), &wall},
        {"a mask may name Ignore Raycast", Layers::mask({"Ignore Raycast", "Default"}), &hidden},
        {"nothing", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found =
            physics().raycast(Vector3::zero(), Vector3::forward(), hit, 10.0f, c.mask);
        EXPECT_EQ(found, c.expected != nullptr);
        // The hit is declared anew for each case, so after a miss it must still name no object.
        EXPECT_EQ(hit.gameObject(), c.expected);
        auto swept =
            physics().sphereCastAll(Vector3::zero(), 0.1f, Vector3::forward(), 10.0f, c.mask);
        // The thin sweep runs along the same line as the ray, so the first entry of its list must
        // be the object the ray found.
        EXPECT_EQ(swept.empty() ? nullptr : swept.front().gameObject(), c.expected);
    }
    // With the default mask the hidden box is never seen, even alone on the line.
    RaycastHit hit;
    // The ray starts at z 5, past the man, whose capsule ends at z 4.2, so the hidden box is the
    // one thing left ahead.
    EXPECT_FALSE(physics().raycast({0.0f, 0.0f, 5.0f}, Vector3::forward(), hit));
    // The layer is read when the query runs: moving the wall to another layer takes effect.
    wall.setLayer("Gajos");
    EXPECT_FALSE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, 10.0f,
                                   Layers::mask({"Walls"})));
}

TEST_F(PhysicsWorldTest, QueriesIgnoreTriggersUnlessAsked) {
    // The trigger stands in front of the wall, so a ray that counts triggers stops at it, while
    // one that ignores them goes on to the wall.
    GameObject& zone = box(world(), "Zone", {0.0f, 0.0f, 2.0f}, Vector3::one());
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject& wall = box(world(), "Wall", {0.0f, 0.0f, 4.0f}, Vector3::one());

    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject(), &wall);
    ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, PhysicsWorld::Infinity,
                                  Layers::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), &zone);
    EXPECT_EQ(physics().sphereCastAll(Vector3::zero(), 0.2f, Vector3::forward()).size(), 1u);
    EXPECT_EQ(physics()
                  .sphereCastAll(Vector3::zero(), 0.2f, Vector3::forward(), PhysicsWorld::Infinity,
                                 Layers::DefaultRaycastLayers, QueryTriggerInteraction::Collide)
                  .size(),
              2u);
}

TEST_F(PhysicsWorldTest, QueriesSeeMovedCollidersAfterThePhysicsStep) {
    GameObject& wall = box(world(), "Wall", {0.0f, 0.0f, 3.0f}, Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
    wall.transform().setPosition({0.0f, 0.0f, 6.0f});
    // A step brings the new position to the queries: the near face is now at 6 - 0.5 = 5.5.
    world().step();
    ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 5.5f, kTolerance);
    wall.transform().setPosition({0.0f, 0.0f, 8.0f});
    // Here the move reaches the queries without a step; the face at 8 - 0.5 = 7.5 must be found at
    // once.
    physics().syncTransforms();
    ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 7.5f, kTolerance);
}

TEST_F(PhysicsWorldTest, StaticFormsAskTheWorldsPhysics) {
    RaycastHit hit;
    // No collider exists yet and physics() has not been called, so the static forms must answer
    // with a miss and an empty list.
    EXPECT_FALSE(Physics::raycast(world(), Vector3::zero(), Vector3::forward(), hit))
        << "no physics yet";
    EXPECT_TRUE(Physics::sphereCastAll(world(), Vector3::zero(), 1.0f, Vector3::forward()).empty());
    // With this collider in the world, the static forms have physics to ask, although the test
    // itself still has not called physics().
    GameObject& wall = box(world(), "Wall", {0.0f, 0.0f, 3.0f}, Vector3::one());
    EXPECT_TRUE(Physics::raycast(world(), Vector3::zero(), Vector3::forward(), 10.0f));
    ASSERT_TRUE(Physics::linecast(world(), Vector3::zero(), {0.0f, 0.0f, 5.0f}, hit));
    EXPECT_EQ(hit.gameObject(), &wall);
    ASSERT_EQ(Physics::sphereCastAll(world(), Vector3::zero(), 0.2f, Vector3::forward()).size(),
              1u);
}

// --- triggers ------------------------------------------------------------------------

class TriggerTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        // The base sets up the class-wide state and the world, so it has to run before anything is
        // placed.
        PhysicsWorldTest::SetUp();
        triggerCount = 0;
        GameObject& zone = box(world(), "Zone", {5.0f, 0.0f, 0.0f}, Vector3::one());
        zone.setTag("Destination");
        zone.getComponent<BoxCollider>()->setIsTrigger(true);
        zoneLog_ = &zone.addComponent<TriggerLog>();
        zone_ = &zone;
        // At y -0.5 the capsule spans y from -0.55 to 0.85, across the whole height of the zone,
        // which reaches from -0.5 to 0.5. At x 3 it starts well clear of the zone's near side at
        // 4.5.
        GameObject& walker = person(world(), "Walker", {3.0f, -0.5f, 0.0f});
        walker.setTag("Player");
        walkerLog_ = &walker.addComponent<TriggerLog>();
        // This plain pointer says nothing about whether the walker still lives; where it may be
        // destroyed, go through a Ref.
        walker_ = &walker;
    }
    // Walks the person along x, a tenth of a metre a frame, while it lives.
    void walkTo(float x) {
        // The Ref turns false when a step destroys the walker, which ends the loop before the
        // transform is touched again. The margin of 1e-4 absorbs rounding: fifty additions of 0.1
        // to 3 may end just short of 8 and would otherwise cost an extra step.
        for (Ref<GameObject> walker(walker_);
             walker && walker->transform().position().x < x - 1e-4f;) {
            // The move comes before the step, so that the step's trigger pass already sees the new
            // position.
            walker->transform().translate({0.1f, 0.0f, 0.0f});
            world().step();
        }
    }

    GameObject* zone_ = nullptr;
    GameObject* walker_ = nullptr;
    TriggerLog* zoneLog_ = nullptr;
    TriggerLog* walkerLog_ = nullptr;
};

TEST_F(TriggerTest, KinematicCapsuleThroughATriggerBoxEntersOnceAndExitsOnce) {
    walkTo(8.0f);

    ASSERT_EQ(zoneLog_->entries.size(), 2u);
    EXPECT_TRUE(zoneLog_->entries[0].enter);
    EXPECT_FALSE(zoneLog_->entries[1].enter);
    for (const auto& e : zoneLog_->entries) {
        EXPECT_EQ(e.otherName, "Walker");
        EXPECT_EQ(e.otherTag, "Player");
    }
    ASSERT_EQ(walkerLog_->entries.size(), 2u);
    EXPECT_TRUE(walkerLog_->entries[0].enter);
    EXPECT_FALSE(walkerLog_->entries[1].enter);
    for (const auto& e : walkerLog_->entries) {
        EXPECT_EQ(e.otherName, "Zone");
        EXPECT_EQ(e.otherTag, "Destination");
    }
    // Enter on the first step the capsule (radius 0.2) reaches the box (x from 4.5 to 5.5),
    // exit on the first step it is clear of it: not a radius early or late.
    EXPECT_GT(zoneLog_->entries[0].otherX, 4.3f);
    // At x 4.3 the capsule's edge is at 4.5 and barely reaches the box; one step later, at 4.4, it
    // is inside. The range between the two checks leaves room for that one position.
    EXPECT_LE(zoneLog_->entries[0].otherX, 4.4f);
    EXPECT_GT(zoneLog_->entries[1].otherX, 5.7f);
    EXPECT_LE(zoneLog_->entries[1].otherX, 5.8f);
}

TEST_F(TriggerTest, StaticCollidersDoNotTriggerEachOther) {
    // The crate sits inside the zone, but neither has a rigidbody. The walker stays at x 3, out of
    // reach, so any entry in the zone's log would come from the crate.
    GameObject& crate = box(world(), "Crate", {5.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    auto& crateLog = crate.addComponent<TriggerLog>();
    world().runFrames(3);
    EXPECT_TRUE(crateLog.entries.empty());
    EXPECT_TRUE(zoneLog_->entries.empty());
}

TEST_F(TriggerTest, ColliderOnAChildAlsoTellsItsBodysObject) {
    // With the capsule off, the foot's sphere is the one collider that can bring the walker into
    // the zone.
    walker_->getComponent<CapsuleCollider>()->setEnabled(false);
    GameObject& foot = world().createGameObject("Foot");
    foot.setTag("Foot");
    foot.transform().setParent(&walker_->transform(), false);
    // Half a unit above the walker's y of -0.5 puts the foot at y 0, level with the middle of the
    // zone. It has no rigidbody of its own and moves along with its parent.
    foot.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    foot.addComponent<SphereCollider>().setRadius(0.1f);
    auto& footLog = foot.addComponent<TriggerLog>();

    walkTo(5.0f);

    ASSERT_EQ(footLog.entries.size(), 1u);
    ASSERT_EQ(walkerLog_->entries.size(), 1u);
    EXPECT_EQ(walkerLog_->entries[0].otherName, "Zone");
    ASSERT_EQ(zoneLog_->entries.size(), 1u);
    // Both the foot and the walker hear of the zone, but the zone hears once, and it is told of
    // the object that carries the collider, not the one that carries the body.
    EXPECT_EQ(zoneLog_->entries[0].otherTag, "Foot");
}

// Destroys its own object when told of a trigger.
struct DestroyOnTrigger : Component {
    void onTriggerEnter(GameObject&) override { world().destroyImmediate(gameObject()); }
};

// Asks for its object's destruction in the physics step before the trigger pass.
struct DestroyAt : Component {
    float x = 0.0f;
    // The destruction is asked for here and not carried out at once, so the trigger pass of the
    // same step has to leave out an object that is already on its way out.
    void fixedUpdate() override {
        if (transform().position().x >= x) world().destroy(gameObject());
    }
};

TEST_F(TriggerTest, DestroyedColliderNoLongerHitsNorHearsFromTriggers) {
    // The walk passes about 4.3 and then 4.4. The limit of 4.35 is first exceeded at 4.4, the same
    // step on which the capsule would enter the zone.
    walker_->addComponent<DestroyAt>().x = 4.35f;
    Ref<GameObject> walker(walker_);
    walkTo(4.4f);
    EXPECT_FALSE(walker);
    EXPECT_TRUE(zoneLog_->entries.empty()) << "the zone was told of an object being destroyed";

    RaycastHit hit;
    // The ray runs where the capsule stood, at y 0.65, above the zone's top at 0.5, so a hit would
    // have to come from the walker's collider.
    EXPECT_FALSE(physics().raycast({4.4f, 0.65f, -5.0f}, Vector3::forward(), hit));
    EXPECT_TRUE(physics().sphereCastAll({4.4f, 0.65f, -5.0f}, 0.1f, Vector3::forward()).empty());
    world().runFrames(3);
    EXPECT_TRUE(zoneLog_->entries.empty()) << "no exit for a destroyed object";
}

TEST_F(TriggerTest, HandlerDestroyingItsObjectAtOnceStopsEveryLaterCallToIt) {
    // The mine's first component destroys the mine at once; its second component, and the
    // walker after it, hear nothing more of it.
    GameObject& mine = box(world(), "Mine", {4.6f, 0.0f, 0.0f}, Vector3::one());
    mine.getComponent<BoxCollider>()->setIsTrigger(true);
    // Order matters: this component is added first so that it destroys the mine before the
    // counter's turn comes.
    mine.addComponent<DestroyOnTrigger>();
    mine.addComponent<CountTriggers>();
    Ref<GameObject> mineRef(mine);
    const Vector3 ray{4.6f, 0.0f, -5.0f};
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(ray, Vector3::forward(), hit, 10.0f, Layers::AllLayers,
                                  QueryTriggerInteraction::Collide));

    walkTo(4.4f);

    EXPECT_FALSE(mineRef);
    EXPECT_EQ(triggerCount, 0);
    // The walk may also bring the walker into the zone, so the log is searched for the mine's name
    // and not expected to be empty.
    for (const auto& e : walkerLog_->entries) EXPECT_NE(e.otherName, "Mine");
    ASSERT_TRUE(physics().raycast(ray, Vector3::forward(), hit, 10.0f, Layers::AllLayers,
                                  QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), zone_) << "the mine is gone; the zone behind it is hit";
}

TEST_F(TriggerTest, HiddenObjectLeavesSilentlyAndEntersAgainWhenShown) {
    walkTo(5.0f);
    ASSERT_EQ(zoneLog_->entries.size(), 1u);
    // Hiding the walker inside the zone gives the zone no exit; the two frames that follow would
    // bring one if it were still due.
    walker_->setActive(false);
    world().runFrames(2);
    EXPECT_EQ(zoneLog_->entries.size(), 1u);
    walker_->setActive(true);
    // The walker has not moved, so the second enter comes from its being shown again and not from
    // crossing the edge.
    world().step();
    ASSERT_EQ(zoneLog_->entries.size(), 2u);
    EXPECT_TRUE(zoneLog_->entries[1].enter);
}

// --- persons kept for queries only -----------------------------------------------------

// Every trigger call of the scene, in the order they came.
std::vector<std::string> journal;

struct TriggerJournal : Component {
    void onTriggerEnter(GameObject& other) override { note("enters", other); }
    void onTriggerExit(GameObject& other) override { note("leaves", other); }
    void note(const char* what, GameObject& other) {
        // A line reads like "12 Zone enters East": frame, listener, call, other object. With the
        // frame in the text, comparing two journals also compares when each call came.
        journal.push_back(std::to_string(world().time().frameCount) + " " + gameObject().name() +
                          " " + what + " " + other.name());
    }
};

// How the walkers' bodies are kept during a trip: simulated throughout, for queries only from the
// start, or switched to queries only at frame 55.
enum class PersonBodies { InTheSimulation, QueriesOnly, LeavingTheSimulationMidway };

// Persons walking through standing triggers, past each other with triggers of their own, under
// a car that carries a trigger and by a cart that carries one: the calls the scene hears.
std::vector<std::string> tripThroughTriggers(PersonBodies bodies) {
    resetClassWideState();
    // The journal outlives the worlds, so without this a second trip would still hold the lines of
    // the first.
    journal.clear();
    World world;
    world.setFrameStep(world.time().fixedDeltaTime);
    // Gives the object back, so that a listener can be added in the same expression that creates
    // the object.
    const auto listen = [](GameObject& o) -> GameObject& {
        o.addComponent<TriggerJournal>();
        return o;
    };
    listen(box(world, "Zone", {5.0f, 0.0f, 0.0f}, Vector3::one()))
        .getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject& gate = listen(world.createGameObject("Gate"));
    gate.transform().setPosition({8.0f, 0.5f, 1.0f});
    auto& gateSphere = gate.addComponent<SphereCollider>();
    gateSphere.setRadius(0.8f);
    gateSphere.setIsTrigger(true);

    const auto sense = [&](GameObject& on, const std::string& name, float radius,
                           const Vector3& at) {
        GameObject& s = listen(world.createGameObject(name));
        // The sensor is a child without a rigidbody, so it moves with the object that carries it,
        // and that object hears its triggers as well.
        s.transform().setParent(&on.transform(), false);
        s.transform().setLocalPosition(at);
        auto& sphere = s.addComponent<SphereCollider>();
        sphere.setRadius(radius);
        sphere.setIsTrigger(true);
    };
    struct Walk {
        GameObject* person;
        Vector3 step;
    };
    std::vector<Walk> walks;
    const auto walker = [&](const std::string& name, const Vector3& from, const Vector3& step) {
        GameObject& p = listen(person(world, name, from));
        p.getComponent<Rigidbody>()->setQueriesOnly(bodies == PersonBodies::QueriesOnly);
        walks.push_back({&p, step});
        return &p;
    };
    // In 110 frames East goes from x 2 to 13 and West from 11 to 0; they pass near frame 45 at x
    // 6.5. Seer goes from 2 to 10.8 and meets West near frame 50 at x 6.
    walker("East", {2.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f});
    sense(*walker("Seer", {2.0f, 0.0f, 1.0f}, {0.08f, 0.0f, 0.0f}), "SeerSense", 0.6f,
          {0.0f, 1.0f, 0.3f});
    walker("West", {11.0f, 0.0f, 0.8f}, {-0.1f, 0.0f, 0.0f});

    // The game's objects: a dynamic car high above the walkers, its trigger reaching down to
    // them, and a kinematic cart in Bullet's world with a trigger of its own.
    GameObject& car = listen(world.createGameObject("Car"));
    car.transform().setPosition({14.0f, 3.0f, 0.5f});
    car.addComponent<SphereCollider>().setRadius(0.3f);
    Rigidbody& carBody = car.addComponent<Rigidbody>();
    // Without gravity the car keeps its height of 3 while its velocity carries it over the walkers
    // against East's direction.
    carBody.setUseGravity(false);
    carBody.setVelocity({-3.0f, 0.0f, 0.0f});
    // From y 3 the Horn reaches down to 3 - 2.4 = 0.6, below the persons' tops at 1.35. The car's
    // own sphere ends at 2.7, so just the trigger touches them.
    sense(car, "Horn", 2.4f, Vector3::zero());
    GameObject& cart = listen(box(world, "Cart", {6.5f, 0.5f, -1.0f}, {0.5f, 0.5f, 0.5f}));
    cart.addComponent<Rigidbody>().setIsKinematic(true);
    // The cart's box ends at z -0.75 and does not reach East, whose near side is at z -0.2. Its
    // sensor reaches as far as z 0.3 and does.
    sense(cart, "CartSense", 1.3f, Vector3::zero());

    for (int frame = 0; frame < 110; ++frame) {
        // East is then at x 7.5 and still inside CartSense: its axis is about 1.41 from the
        // sensor's centre, and the radii add up to 1.3 + 0.2 = 1.5. The switch must therefore
        // neither repeat an enter nor lose the exit still to come.
        if (frame == 55 && bodies == PersonBodies::LeavingTheSimulationMidway)
            for (const Walk& w : walks) w.person->getComponent<Rigidbody>()->setQueriesOnly(true);
        for (const Walk& w : walks) w.person->transform().translate(w.step);
        world.step();
    }
    // The global is copied before the local world is destroyed, so the result holds the trip alone
    // and survives the clearing at the start of the next one.
    return journal;
}

TEST(PersonsKeptForQueriesOnly, HearAndAreHeardByTriggersAsBodiesInTheSimulationAre) {
    const std::vector<std::string> simulated = tripThroughTriggers(PersonBodies::InTheSimulation);
    // The trip means something only if every kind of meeting happens in it.
    const auto heard = [&](const std::string& what) {
        // Searches inside the line because each one begins with a frame number, which the names
        // below leave out.
        return std::any_of(simulated.begin(), simulated.end(), [&](const std::string& line) {
            return line.find(what) != std::string::npos;
        });
    };
    // The list covers standing triggers, persons' own sensors met from both sides, a trigger
    // meeting a trigger, and calls to the car and the cart for the sensors they carry. Were one
    // missing, equal journals would prove nothing about it.
    for (const char* meeting :
         {"Zone enters East", "Zone leaves East", "East enters Zone", "Gate enters Seer",
          "SeerSense enters West", "SeerSense leaves West", "West enters SeerSense",
          "Horn enters East", "Horn enters SeerSense", "Car enters East", "Horn leaves Seer", "CartSense enters East",
          "Cart enters East"})
        EXPECT_TRUE(heard(meeting)) << meeting;

    for (const PersonBodies bodies :
         {PersonBodies::QueriesOnly, PersonBodies::LeavingTheSimulationMidway}) {
        SCOPED_TRACE(bodies == PersonBodies::QueriesOnly ? "queries only" : "leaving midway");
        // Whole journals are compared, so a call that is missing, doubled, out of order or one
        // frame late makes the test fail.
        EXPECT_EQ(tripThroughTriggers(bodies), simulated);
    }
}

}  // namespace
}  // namespace platform
