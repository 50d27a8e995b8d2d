/*
 * Exercises rigid bodies through a complete world: a test places objects, advances frames and then
 * reads positions, velocities and ray hits back. The fixture builds a new world for each test and
 * sets the frame to one fixed physics step, so frame counts convert directly into simulated time.
 * Bodies come mostly from a shared helper that makes gravity-driven spheres, which a test then
 * turns kinematic, query-only, weightless or constrained. Setters and transform edits come first,
 * then a step, then the checks, because the effects under test mostly appear during the step.
 * Expected values are worked out by hand from the step length, the sphere radii and the ground's
 * top at y = 0.
 */
#include "platform/physics/rigidbody.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/class_wide.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace platform {
namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    // The class-wide state is reset before the world is built, so nothing left by an earlier test
    // in the same process is in place when the world starts up.
    void SetUp() override {
        resetClassWideState();
        world_ = std::make_unique<World>();
        world_->setFrameStep(world_->time().fixedDeltaTime);  // one physics step a frame
    }
    World& world() { return *world_; }
    PhysicsWorld& physics() { return world_->service<PhysicsWorld>(); }
    float dt() const { return world_->time().fixedDeltaTime; }

    // The box is centred at y = -0.5 and is 1 high, so its top lies at y = 0. Resting heights in
    // the tests follow from that: a ball of radius 0.5 comes to rest with its centre at 0.5.
    GameObject& ground() {
        GameObject& o = world().createGameObject("Ground");
        o.transform().setPosition({0.0f, -0.5f, 0.0f});
        o.addComponent<BoxCollider>().setSize({20.0f, 1.0f, 20.0f});
        return o;
    }
    // The collider goes on before the body, so the body finds a shape already on its object. The
    // world owns the object; the returned reference must not be used once that object is
    // destroyed.
    Rigidbody& ball(const Vector3& position, float radius = 0.5f) {
        GameObject& o = world().createGameObject("Ball");
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o.addComponent<Rigidbody>();
    }

    std::unique_ptr<World> world_;
};

TEST_F(RigidbodyTest, DynamicBodyFallsUnderGravityOntoAStaticBoxAndRests) {
    ground();
    Rigidbody& body = ball({0.0f, 3.0f, 0.0f});
    Transform& t = body.transform();

    world().runFrames(25);  // 0.5 s of free fall
    // g * t * t / 2 with t = 0.5 gives about 1.226. Stepping in 0.02 s pieces that update velocity
    // before position would give about 1.275, so the 0.06 tolerance leaves room for the
    // integration error.
    const float fallen = 9.81f * 0.5f * 0.5f / 2.0f;
    EXPECT_NEAR(t.position().y, 3.0f - fallen, 0.06f);
    EXPECT_LT(body.velocity().y, -4.5f);

    world().runFor(3.0);
    EXPECT_NEAR(t.position().y, 0.5f, 0.03f) << "resting on the box top";
    EXPECT_NEAR(t.position().x, 0.0f, 1e-3f);
    EXPECT_LT(body.velocity().magnitude(), 0.05f);
    world().runFor(3.0);
    EXPECT_TRUE(body.isSleeping());
    EXPECT_NEAR(t.position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresGravityAndForces) {
    Rigidbody& body = ball({0.0f, 3.0f, 0.0f});
    body.setIsKinematic(true);
    body.addForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    body.setVelocity({5.0f, 0.0f, 0.0f});
    world().runFrames(10);
    // Compared exactly: neither gravity, the impulse nor the velocity set by hand may leave even a
    // rounding trace on a kinematic body.
    EXPECT_EQ(body.transform().position(), Vector3(0.0f, 3.0f, 0.0f));

    // A jump of 4 units within one step must show up as a velocity of 4 / dt, which is 200 for a
    // 0.02 s step. The ray then has to find the ball at its new place, with its top at 3 + 0.5 =
    // 3.5.
    body.transform().setPosition({4.0f, 3.0f, 0.0f});
    world().step();
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({4.0f, 10.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), &body);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 4.0f / dt(), 1.0f) << "how it was moved over the step";
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
    Rigidbody& pusher = ball({0.0f, 0.0f, 0.0f});
    pusher.setIsKinematic(true);
    Rigidbody& pushed = ball({1.2f, 0.0f, 0.0f});
    pushed.setUseGravity(false);
    // The pusher travels 20 * 0.05 = 1 unit. The spheres touch when their centres are 1 apart, so
    // the first 0.2 closes the gap and the rest carries the other ball to about x = 2; checking
    // for 1.9 allows a little overlap.
    for (int i = 0; i < 20; ++i) {
        pusher.transform().translate({0.05f, 0.0f, 0.0f});
        world().step();
    }
    EXPECT_GT(pushed.transform().position().x, 1.9f);
}

TEST_F(RigidbodyTest, BodyKeptForQueriesOnlyIsSeenButMeetsNoDynamicBody) {
    ground();
    Rigidbody& pusher = ball({0.0f, 0.5f, 0.0f});
    pusher.setIsKinematic(true);
    pusher.setQueriesOnly(true);
    Rigidbody& pushed = ball({1.2f, 0.5f, 0.0f});
    pushed.setUseGravity(false);
    // The small ball starts above the query-only one. If that one blocked it, it would stop near y
    // = 1.5 + 0.2 = 1.7; falling through, it reaches the ground within the 0.8 s of the loop, so a
    // height below 0.5 tells the two outcomes apart.
    Rigidbody& dropped = ball({4.0f, 3.0f, 0.0f}, 0.2f);
    Rigidbody& floor = ball({4.0f, 1.0f, 0.0f});
    floor.setIsKinematic(true);
    floor.setQueriesOnly(true);
    for (int i = 0; i < 40; ++i) {
        pusher.transform().translate({0.05f, 0.0f, 0.0f});
        world().step();
    }
    EXPECT_NEAR(pushed.transform().position().x, 1.2f, 1e-4f) << "walked through";
    EXPECT_LT(dropped.transform().position().y, 0.5f) << "fell through the kinematic ball";

    RaycastHit hit;
    // After 40 moves of 0.05 the pusher is at x = 2, with its top at y = 1. The ball left at 1.2
    // reaches only to x = 1.7, so this ray cannot hit it by mistake.
    ASSERT_TRUE(physics().raycast({2.0f, 10.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), &pusher);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    ASSERT_TRUE(physics().raycast({4.0f, 10.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), &floor);

    // Back in the simulation, it pushes again.
    pusher.setQueriesOnly(false);
    // Starts the run over from x = 0, so the 20 moves below end at x = 1 and the same 1.9 limit
    // applies as in the plain pushing test.
    pusher.transform().setPosition({0.0f, 0.5f, 0.0f});
    for (int i = 0; i < 20; ++i) {
        pusher.transform().translate({0.05f, 0.0f, 0.0f});
        world().step();
    }
    EXPECT_GT(pushed.transform().position().x, 1.9f);
}

// The simulated kinematic body serves as the reference: both bodies get identical shapes and
// moves, and the query-only one must report the same linear and angular velocity after each step.
// They stand 5 apart in z so that they do not touch.
TEST_F(RigidbodyTest, BodyKeptForQueriesOnlyReportsItsMovesAsASimulatedOneDoes) {
    Rigidbody& simulated = ball({0.0f, 1.0f, 0.0f});
    Rigidbody& queried = ball({0.0f, 1.0f, 5.0f});
    for (Rigidbody* body : {&simulated, &queried}) {
        body->setIsKinematic(true);
        // An off-centre part, so the centre of mass turns round the object's position.
        auto& part = body->gameObject().addComponent<BoxCollider>();
        part.setCenter({0.5f, 0.0f, 0.0f});
    }
    queried.setQueriesOnly(true);
    struct Move {
        Vector3 by;
        float turn;           // degrees about y
        bool syncBeforeStep;  // a sync between steps must not hide the move from the step
    };
    // The rows cover a plain move, a standstill straight after a move, a move with a turn, a turn
    // alone, and moves synced before the step. With the centre of mass off the object's position,
    // even a turn alone gives a linear velocity. The last row must stay a standstill, since the
    // exact zero check after the loop depends on it.
    const Move moves[] = {{{0.1f, 0.0f, 0.0f}, 0.0f, false}, {{0.0f, 0.0f, 0.0f}, 0.0f, false},
                          {{0.05f, 0.02f, -0.1f}, 10.0f, false}, {{0.0f, 0.0f, 0.0f}, -30.0f, true},
                          {{0.2f, 0.0f, 0.0f}, 0.0f, true}, {{0.0f, 0.0f, 0.0f}, 0.0f, false}};
    for (const Move& m : moves) {
        for (Rigidbody* body : {&simulated, &queried}) {
            body->transform().translate(m.by);
            body->transform().rotate({0.0f, m.turn, 0.0f});
        }
        if (m.syncBeforeStep) physics().syncTransforms();
        world().step();
        SCOPED_TRACE(testing::Message() << "move by " << m.by.x << " " << m.by.y << " "
                                        << m.by.z << ", turn " << m.turn);
        const Vector3 expected = simulated.velocity();
        const Vector3 got = queried.velocity();
        EXPECT_NEAR(got.x, expected.x, 1e-3f);
        EXPECT_NEAR(got.y, expected.y, 1e-3f);
        EXPECT_NEAR(got.z, expected.z, 1e-3f);
        const Vector3 expectedTurn = simulated.angularVelocity();
        const Vector3 gotTurn = queried.angularVelocity();
        EXPECT_NEAR(gotTurn.x, expectedTurn.x, 1e-3f);
        EXPECT_NEAR(gotTurn.y, expectedTurn.y, 1e-3f);
        EXPECT_NEAR(gotTurn.z, expectedTurn.z, 1e-3f);
    }
    EXPECT_EQ(queried.velocity(), Vector3::zero()) << "standing still after the last move";
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step from rest, mass 2, push 1 along x
    };
    // Written as a number, so the Force and Acceleration rows hold only while the world's fixed
    // step is 0.02 s. Force then expects 1 / 2 * 0.02 = 0.01 and Acceleration 0.02, while the
    // other two modes do not involve the step length.
    const float step = 0.02f;
    const Case cases[] = {
        {ForceMode::Force, 1.0f / 2.0f * step},
        {ForceMode::Acceleration, 1.0f * step},
        {ForceMode::Impulse, 1.0f / 2.0f},
        {ForceMode::VelocityChange, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = ball({0.0f, 0.0f, 0.0f});
        body.setUseGravity(false);
        body.setMass(2.0f);
        body.addForce(Vector3::right(), c.mode);
        world().step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
        // A second step without a new push must leave the velocity alone; a force kept from the
        // first step would double it.
        world().step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f) << "applied once";
        // Removed at once because the next case puts its ball at the same spot, where the two
        // would overlap.
        world().destroyImmediate(body.gameObject());
    }
}

TEST_F(RigidbodyTest, DragSlowsTheBodyEachStep) {
    Rigidbody& body = ball({0.0f, 0.0f, 0.0f});
    body.setUseGravity(false);
    body.setDrag(1.0f);
    body.setVelocity({10.0f, 0.0f, 0.0f});
    world().step();
    // Drag divides the velocity by 1 + drag * dt: 10 / 1.02 is about 9.804. The tolerance is tight
    // enough to reject the similar formula 10 * (1 - 0.02) = 9.8.
    EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 1.0f * dt()), 1e-3f);
}

TEST_F(RigidbodyTest, ConstraintsFreezePositionAndRotationAxes) {
    Rigidbody& held = ball({0.0f, 5.0f, 0.0f});
    held.setConstraints(RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotationY);
    held.setVelocity({1.0f, 3.0f, 0.0f});
    held.setAngularVelocity({0.0f, 2.0f, 1.0f});
    // No step has run yet, so this shows that the frozen components are dropped as soon as the
    // velocities are set, while the free ones pass through unchanged.
    EXPECT_EQ(held.velocity(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(held.angularVelocity(), Vector3(0.0f, 0.0f, 1.0f));
    world().runFrames(50);
    EXPECT_EQ(held.transform().position().y, 5.0f) << "gravity cannot pull along a frozen axis";
    EXPECT_GT(held.transform().position().x, 0.9f);
}

TEST_F(RigidbodyTest, FreezingAnAxisLaterStopsTheMotionAlongIt) {
    Rigidbody& body = ball({0.0f, 5.0f, 0.0f});
    body.setUseGravity(false);
    body.setVelocity({1.0f, 3.0f, 0.0f});
    world().step();
    body.setConstraints(RigidbodyConstraints::FreezePositionY);
    // Read after the constraint is set, since the body has already risen during the first step.
    // From here on the height must stay exactly the same, although the body was still moving up
    // when the axis was frozen.
    const float height = body.transform().position().y;
    world().runFrames(10);
    EXPECT_EQ(body.transform().position().y, height);
    EXPECT_EQ(body.velocity().y, 0.0f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsATiltedBoxFromTippingOver) {
    ground();
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        GameObject& o = world().createGameObject("Crate");
        o.transform().setPosition({frozen ? 5.0f : -5.0f, 1.0f, 0.0f});
        o.transform().setEulerAngles({0.0f, 0.0f, 30.0f});
        // Read back from the transform before any physics runs, so the angle measured later is
        // purely what the simulation turned.
        const Quaternion tilted = o.transform().rotation();
        o.addComponent<BoxCollider>();
        Rigidbody& body = o.addComponent<Rigidbody>();
        if (frozen) body.setConstraints(RigidbodyConstraints::FreezeRotation);
        world().runFor(2.0);
        // Falling flat from a 30 degree tilt means turning by about 30 degrees, so 20 is a
        // cautious lower limit. The frozen crate may still fall, but has to keep its tilt.
        const float turned = Quaternion::angle(o.transform().rotation(), tilted);
        if (frozen)
            EXPECT_LT(turned, 1e-3f);
        else
            EXPECT_GT(turned, 20.0f) << "lands on an edge and falls flat";
        world().destroyImmediate(o);
    }
}

TEST_F(RigidbodyTest, TransformMovedByHandTeleportsADynamicBody) {
    Rigidbody& body = ball({0.0f, 0.0f, 0.0f});
    body.setUseGravity(false);
    body.setVelocity({1.0f, 0.0f, 0.0f});
    world().runFrames(10);
    // The body has drifted to about x = 0.2 by now. The hand-set pose must replace the simulated
    // one, and the next step then continues from it with the old velocity: 10 + 1 * 0.02 = 10.02.
    body.transform().setPosition({10.0f, 2.0f, 0.0f});
    body.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    world().step();
    EXPECT_NEAR(body.transform().position().x, 10.0f + 1.0f * dt(), 1e-4f);
    EXPECT_NEAR(body.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(body.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f) << "keeps its velocity";
}

TEST_F(RigidbodyTest, OffsetColliderTurnsAboutTheBodysCentreOfMass) {
    // A person's capsule stands on the object's position: its centre of mass is 0.65 up.
    GameObject& o = world().createGameObject("Person");
    o.transform().setPosition({0.0f, 0.0f, 0.0f});
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.setCenter({0.0f, 0.65f, 0.0f});
    capsule.setRadius(0.2f);
    capsule.setHeight(1.4f);
    Rigidbody& body = o.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setAngularVelocity({0.0f, 0.0f, 1.0f});
    world().runFrames(10);
    // Turning about its centre keeps the centre where it was.
    EXPECT_NEAR(o.transform().transformPoint(capsule.center()).x, 0.0f, 1e-4f);
    EXPECT_NEAR(o.transform().transformPoint(capsule.center()).y, 0.65f, 1e-4f);
    // Ten steps at 1 radian per second turn the body by 0.2 radians, which swings the object's
    // position sideways by about 0.65 * sin(0.2) = 0.13, well beyond the 0.05 asked for.
    EXPECT_GT(std::fabs(o.transform().position().x), 0.05f) << "its feet swing round";
}

TEST_F(RigidbodyTest, CollidersJoinAndLeaveTheBodyOnTheirObject) {
    GameObject& o = world().createGameObject("Crate");
    o.transform().setPosition({0.0f, 5.0f, 0.0f});
    Rigidbody& body = o.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    // Here the collider arrives after the body, the reverse of what ball() does, and it must still
    // attach straight away, without a step in between.
    auto& boxCollider = o.addComponent<BoxCollider>();
    EXPECT_EQ(boxCollider.attachedRigidbody(), &body);
    EXPECT_EQ(physics().bodyCount(), 1u);

    o.transform().setPosition({3.0f, 5.0f, 0.0f});
    world().step();
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({3.0f, 10.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), &body);

    // Without its body the box stays where it is, as a static collider.
    world().destroy(body);
    world().step();
    EXPECT_EQ(physics().bodyCount(), 0u);
    EXPECT_EQ(boxCollider.attachedRigidbody(), nullptr);
    ASSERT_TRUE(physics().raycast({3.0f, 10.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.gameObject(), &o);
}

// The leg's collider exists before the parent gets its body, so adding the body has to pick up
// colliders already present further down the hierarchy.
TEST_F(RigidbodyTest, ChildCollidersBelongToTheParentsBody) {
    GameObject& root = world().createGameObject("Rooster");
    root.transform().setPosition({0.0f, 2.0f, 0.0f});
    GameObject& leg = world().createGameObject("Leg");
    leg.transform().setParent(&root.transform(), false);
    leg.transform().setLocalPosition({0.0f, -1.0f, 0.0f});
    auto& legCollider = leg.addComponent<SphereCollider>();
    legCollider.setRadius(0.25f);
    Rigidbody& body = root.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    EXPECT_EQ(legCollider.attachedRigidbody(), &body);

    // The leg moves inside its body.
    leg.transform().setLocalPosition({1.0f, -1.0f, 0.0f});
    world().step();
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({1.0f, 10.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), &leg);
    EXPECT_EQ(hit.rigidbody.get(), &body);
    // The leg's world position is (0, 2, 0) + (1, -1, 0) = (1, 1, 0), and its radius of 0.25 puts
    // the top at 1.25. The hit names the leg as its object but the body's root as its transform.
    EXPECT_NEAR(hit.point.y, 1.25f, 1e-4f);
    EXPECT_EQ(hit.transform(), &root.transform());
}

TEST_F(RigidbodyTest, GravityChangeReachesSleepingBodies) {
    ground();
    Rigidbody& body = ball({0.0f, 0.5f, 0.0f});
    world().runFor(4.0);
    // The test means something only if the body is asleep first, so it stops here otherwise.
    ASSERT_TRUE(body.isSleeping());
    // Gravity now points up. Over 0.2 s the ball should rise about 9.81 * 0.04 / 2 = 0.2 to
    // roughly y = 0.7, whereas a body left asleep would stay at 0.5 and miss the 0.6 limit.
    physics().setGravity({0.0f, 9.81f, 0.0f});
    world().runFrames(10);
    EXPECT_GT(body.transform().position().y, 0.6f);
}

}  // namespace
}  // namespace platform
