/*
 * Checks how a follower keeps to its leader, first as plain arithmetic and then as movement in a
 * running world. The steering tests pass hand-made positions and a LeaderView to steerAdult or
 * steerChild without stepping a frame. Results come back in two ways: as a returned Steering,
 * whose optional members are empty where a branch gives no value, and as fields left on the
 * follower, such as destination and velocity. The scene tests bind followers to a walking leader
 * with init, then alternate between directing the leader and stepping the world, and put limits on
 * the gap that results.
 */
#include "crowd/locomotion/gajo_follower.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "crowd/class_wide.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"

using namespace platform;
using crowd::GajoFollower;

namespace {

// Compares each axis with an absolute tolerance of 1e-5. The checks do not abort, so one failure
// reports every axis that is off, with the label telling apart several calls in one test.
void expectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A leader at the origin facing +z, heading for a point 10 ahead; the follower's agent
// radius is 0.5, so its running distances are 2, 1.5 and 1.
class FollowerSteeringTest : public ::testing::Test {
  protected:
    FollowerSteeringTest() {
        // Class-wide state outlives a World, so it is cleared here and again in the destructor;
        // otherwise one test could leak into the next.
        crowd::resetClassWideState();
        follower.useRadius(0.5f);
        leader.position = {0, 0, 0};
        leader.target = {0, 0, 10};
        leader.forward = {0, 0, 1};
        leader.right = {1, 0, 0};
        leader.steeringTarget = {0, 0, 4};
        leader.velocity = {0, 0, 1.2f};
        // Deliberately not the length of the velocity above, 1.2, so a result shows which of the
        // two it was built from: three times the speed is 12, while three times the velocity would
        // be 3.6.
        leader.speed = 4.0f;
        leader.radius = 0.5f;
        leader.arousal = 0.8f;
    }
    ~FollowerSteeringTest() override { crowd::resetClassWideState(); }

    // Must stay declared before the follower: members are initialised in order, and the reference
    // below is bound to a component created in this world.
    World world;
    GajoFollower& follower = world.createGameObject("Follower").addComponent<GajoFollower>();
    GajoFollower::LeaderView leader;
};

}  // namespace

TEST_F(FollowerSteeringTest, RadiusSetsTheRunningDistances) {
    EXPECT_FLOAT_EQ(follower.runningDistance, 2.0f);
    EXPECT_FLOAT_EQ(follower.threeQuarterRunningDistance, 1.5f);
    EXPECT_FLOAT_EQ(follower.halfRunningDistance, 1.0f);
}

TEST_F(FollowerSteeringTest, AdultTakesTheLeadersNearerSideAndTheLeftWhenLevel) {
    // The sides lie one leader radius from its centre, at x = 0.5 and x = -0.5. From x = 0.3 the
    // right one is 0.2 away sideways and the left one 0.8.
    follower.steerAdult({0.3f, 0, -0.5f}, leader);
    expectNear(follower.closestSide, {0.5f, 0, 0}, "right side nearer");
    follower.steerAdult({-0.3f, 0, -0.5f}, leader);
    expectNear(follower.closestSide, {-0.5f, 0, 0}, "left side nearer");
    follower.steerAdult({0, 0, -0.5f}, leader);
    expectNear(follower.closestSide, {-0.5f, 0, 0}, "equidistant: left");
    // The destination is the leader's next path corner beside it.
    expectNear(follower.destination, Vector3{0, 0, 4} + follower.closestSide, "destination");
}

// Behind the leader: the farther, the faster it catches up.
TEST_F(FollowerSteeringTest, AdultBehindItsLeaderCatchesUpByDistance) {
    struct Case {
        float behind;
        // Empty means the branch must give no agent speed at all, which is different from a speed
        // of 0.
        std::optional<float> speed;
        float moodFactor;
        bool slowsLeader;
    };
    const Case cases[] = {
        {3.0f, 12.0f, 1.25f, true},  // beyond 4 r: runs at three times the leader's speed
        {2.0f, 3.0f, 1.1f, false},   // exactly 4 r: the three-quarter branch
        {1.2f, 2.0f, 1.05f, false},  // beyond 2 r
        {0.5f, std::nullopt, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behind);
        // With x = 0 both sides are equally far, so every row takes the left side and the
        // destination is (-0.5, 0, 4).
        const Vector3 self{0, 0, -c.behind};
        const GajoFollower::Steering s = follower.steerAdult(self, leader);
        EXPECT_TRUE(s.startWalking);
        EXPECT_EQ(s.walk, std::optional<bool>(true));
        EXPECT_NEAR(follower.distanceToPai, (self - leader.position).magnitude(), 1e-5f);
        EXPECT_EQ(s.agentSpeed.has_value(), c.speed.has_value());
        // The check above does not stop the test, so both optionals are tested before they are
        // read.
        if (c.speed && s.agentSpeed) {
            EXPECT_FLOAT_EQ(*s.agentSpeed, *c.speed);
        }
        // In the farthest row this is 0.8 x 1.25 = 1. The same value must also be left in the
        // follower's mood field.
        EXPECT_FLOAT_EQ(s.moodArousal, 0.8f * c.moodFactor);
        EXPECT_FLOAT_EQ(follower.mood, s.moodArousal);
        EXPECT_EQ(s.leaderVelocity.has_value(), c.slowsLeader);
        const Vector3 toward = (follower.destination - self).normalized();
        Vector3 expectedVelocity;
        // Comparing floats exactly works here because the value is copied unchanged from the
        // literals in the table.
        if (c.behind == 3.0f) {
            expectedVelocity = Vector3::zero();
            // At a distance of 3 the leader's velocity is scaled by 0.9 / 3 = 0.3, from 1.2 to
            // 0.36. The factor shrinks as the gap grows, so a leader that is farther off slows
            // down more.
            expectNear(*s.leaderVelocity, leader.velocity * (0.9f / follower.distanceToPai),
                       "the leader slows down");
        } else if (c.behind == 2.0f) {
            expectedVelocity = toward * 1.5f;
        } else if (c.behind == 1.2f) {
            expectedVelocity = toward * 1.0f;
        } else {
            // Closest in, the follower mostly moves along with the leader: forward (0, 0, 1), plus
            // the side (-0.5, 0, 0), plus half a unit toward the destination, about (-0.555, 0,
            // 1.497) in all.
            expectedVelocity = leader.forward + follower.closestSide + toward * 0.5f;
        }
        expectNear(follower.velocity, expectedVelocity, "velocity");
        // The agent is sent past the destination by the velocity. For 2 behind, the velocity is
        // about (-0.125, 0, 1.495), so the goal is about (-0.625, 0, 5.495).
        expectNear(s.agentDestination, follower.destination + follower.velocity, "goes to");
    }
}

// Ahead of the leader: it holds back, the more the farther ahead it is.
TEST_F(FollowerSteeringTest, AdultAheadOfItsLeaderHoldsBack) {
    // A value that the other branches would not produce, so finding it afterwards proves that this
    // branch leaves the stored velocity untouched.
    const Vector3 previous{7, 0, 7};

    follower.velocity = previous;
    Vector3 self{0.2f, 0, 3.0f};
    GajoFollower::Steering s = follower.steerAdult(self, leader);
    // The leader's position plus its velocity is (0, 0, 1.2), which lies behind the follower at z
    // = 3, so it is drawn back and not onward.
    expectNear(follower.destination, leader.position + leader.velocity, "waits at the leader");
    expectNear(follower.velocity, previous, "velocity kept");
    EXPECT_FLOAT_EQ(*s.agentSpeed, 2.0f);
    EXPECT_FLOAT_EQ(s.moodArousal, 0.8f * 0.75f);
    EXPECT_FALSE(s.leaderVelocity);

    self = {0.2f, 0, 1.5f};
    s = follower.steerAdult(self, leader);
    expectNear(follower.velocity,
               2.0f * leader.forward + (follower.destination - self).normalized(), "beyond 2 r");
    EXPECT_FLOAT_EQ(*s.agentSpeed, 0.4f);
    EXPECT_FLOAT_EQ(s.moodArousal, 0.8f * 0.85f);

    self = {0.2f, 0, 0.5f};
    s = follower.steerAdult(self, leader);
    expectNear(follower.velocity,
               (leader.forward + (follower.destination - self).normalized()) / 10.0f, "near");
    EXPECT_FLOAT_EQ(*s.agentSpeed, 0.4f);
    EXPECT_FLOAT_EQ(s.moodArousal, 0.8f * 0.95f);
    expectNear(s.agentDestination, follower.destination + follower.velocity, "goes to");
}

TEST_F(FollowerSteeringTest, ChildScampersAheadOnTheDrawnSide) {
    const Vector3 self{0, 0, -1};
    GajoFollower::Steering s = follower.steerChild(self, {0, 0, 1}, leader, 5.0f);
    // The last argument picks the side, and 5 itself still counts as left; 5.01 below pins the
    // limit from the other side.
    expectNear(s.agentDestination, {-1, 0, 3}, "k exactly 5: the left side");
    EXPECT_FLOAT_EQ(s.moodArousal, 1.0f);
    // The child asks for its agent to be resumed, so an agent that was stopped earlier does not
    // stay halted.
    EXPECT_TRUE(s.resumeAgent);
    s = follower.steerChild(self, {0, 0, 1}, leader, 5.01f);
    expectNear(s.agentDestination, {1, 0, 3}, "k above 5: the right side");
    s = follower.steerChild(self, {0, 0, 1}, leader, 0.0f);
    expectNear(s.agentDestination, {-1, 0, 3}, "k 0");
}

TEST_F(FollowerSteeringTest, ChildNearBehindKeepsPaceWithItsLeader) {
    const GajoFollower::Steering s = follower.steerChild({0, 0, -1.5f}, {0, 0, 1}, leader, 8.0f);
    EXPECT_FLOAT_EQ(*s.agentSpeed, 4.0f / 1.5f);
    expectNear(*s.agentVelocity, leader.velocity, "the leader's velocity");
    EXPECT_EQ(s.walk, std::optional<bool>(false));
    EXPECT_EQ(s.run, std::optional<bool>(true));
    EXPECT_FALSE(s.leaderVelocity);
    EXPECT_FALSE(s.startWalking);
}

TEST_F(FollowerSteeringTest, ChildFarBehindRunsAndPullsItsLeader) {
    const Vector3 self{1.5f, 0, -2.5f};  // 2.9 from the leader, more than 4 r
    const GajoFollower::Steering s = follower.steerChild(self, {0, 0, 1}, leader, 8.0f);
    EXPECT_FLOAT_EQ(*s.agentSpeed, 8.0f);
    ASSERT_TRUE(s.leaderVelocity);
    EXPECT_NEAR(s.leaderVelocity->magnitude(), 1.0f, 1e-5f);
    // The leader stands at the origin, so the child's normalised position is the direction from
    // leader to child, about (0.51, 0, -0.86). This points backwards, against the leader's own
    // heading.
    expectNear(*s.leaderVelocity, self.normalized(), "unit vector toward the child");
    expectNear(follower.destination, leader.steeringTarget, "destination");
    EXPECT_FALSE(s.agentVelocity);
    EXPECT_EQ(s.run, std::optional<bool>(true));
    EXPECT_EQ(s.walk, std::optional<bool>(false));
}

TEST_F(FollowerSteeringTest, ChildAheadWaitsTurningSlowlyTowardItsLeader) {
    // The largest turn for one call, in radians: about 0.00083, far less than the 135 degrees
    // between the child's facing and its leader.
    follower.step = 0.05f / 60.0f;
    const Vector3 self{2, 0, 2};  // nearer the leader's target than the leader
    const GajoFollower::Steering s = follower.steerChild(self, {1, 0, 0}, leader, 8.0f);
    expectNear(*s.agentVelocity, Vector3::zero(), "stands");
    ASSERT_TRUE(s.lookAlong);
    EXPECT_NEAR(s.lookAlong->magnitude(), 1.0f, 1e-5f);
    // The angle comes back in degrees while step is in radians, hence the conversion.
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, *s.lookAlong) * Mathf::Deg2Rad, follower.step, 1e-4f);
    // It turns toward the leader, which lies behind it and to its right.
    EXPECT_LT(Vector3::angle(*s.lookAlong, leader.position - self),
              Vector3::angle({1, 0, 0}, leader.position - self));
    EXPECT_FALSE(s.agentSpeed);
    EXPECT_FALSE(s.run);

    // A turn smaller than the step ends looking straight at the leader.
    follower.step = 1.0f;
    // Only about 0.007 rad off the leader's direction, well within the step of 1, so the turn must
    // stop at the target and not swing past it. The vector is not of unit length, and the result
    // is expected to keep that length.
    const Vector3 almost = (leader.position - self).normalized() + Vector3{0.01f, 0, 0};
    const GajoFollower::Steering t = follower.steerChild(self, almost, leader, 8.0f);
    expectNear(*t.lookAlong, (leader.position - self).normalized() * almost.magnitude(),
               "looks at the leader");
}

// --- in a scene ---------------------------------------------------------------------------------

namespace {

// A leader walking round a 16 m square on flat ground, with followers set up the way the
// factory sets them up: one unit along x from the leader.
class FollowerSceneTest : public ::testing::Test {
  protected:
    FollowerSceneTest() {
        crowd::resetClassWideState();
        GameObject& ground = world.createGameObject("Ground");
        ground.transform().setPosition({0, -0.1f, 0});
        ground.addComponent<NavMeshSource>().setSize({60, 0.2f, 60});
        // Built after the ground has its source and before the leader and followers are created,
        // so that they start with a mesh to walk on.
        NavMesh::build(world);
        GameObject& o = world.createGameObject("Leader");
        o.transform().setPosition(corners[0]);
        leader = &o.addComponent<crowd::Gajo>();
        leader->initializeGajo();
    }
    ~FollowerSceneTest() override { crowd::resetClassWideState(); }

    // The offset is taken from where the leader stands at the moment of the call. The world owns
    // the new object, so the returned reference is valid only while that object exists.
    GajoFollower& addFollower(GajoFollower::WalkingMode mode, Vector3 offset = {1, 0, 0}) {
        GameObject& o = world.createGameObject("Follower");
        o.transform().setPosition(leader->transform().position() + offset);
        GajoFollower& f = o.addComponent<GajoFollower>();
        f.init(*leader, mode);
        return f;
    }

    // The leader heads for the next corner once it is near the one it walks to.
    void leadOn() {
        const Vector3 here = leader->transform().position();
        // The first call sets off for corner 1 without advancing, since the leader starts on
        // corner 0. Later calls do nothing until it is within 1.5 of its corner, then go on
        // through 2, 3, 0 and 1, so the target is not set anew every frame.
        if (Vector3::distance(here, corners[corner]) < 1.5f || !started) {
            if (started) corner = (corner + 1) % 4;
            started = true;
            leader->walker->target(corners[corner]);
            leader->walker->Navigation()->startWalking();
        }
    }

    World world;
    crowd::Gajo* leader = nullptr;
    const Vector3 corners[4] = {{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}};
    int corner = 1;
    bool started = false;
};

}  // namespace

TEST_F(FollowerSceneTest, AdultAndChildStayNearTheirLeaderOverAMinute) {
    // Both start where the factory puts a follower, on top of each other: the child's way is
    // blocked at first and its agent stopped; it follows on once the way is clear.
    GajoFollower& adult = addFollower(GajoFollower::WalkingMode::ADULT);
    GajoFollower& child = addFollower(GajoFollower::WalkingMode::CHILD);
    EXPECT_FLOAT_EQ(adult.runningDistance, 2.0f);
    EXPECT_TRUE(adult.isReady && child.isReady);

    Vector3 last = leader->transform().position();
    float travelled = 0.0f;
    float farthestAdult = 0.0f, farthestChild = 0.0f, sumAdult = 0.0f, sumChild = 0.0f;
    int samples = 0;
    for (double t = 0.0; t < 60.0; t += world.frameStep()) {
        leadOn();
        world.step();
        const Vector3 here = leader->transform().position();
        travelled += Vector3::distance(here, last);
        last = here;
        // Distance travelled is summed from the start, but the gaps count only after 3 s, when the
        // blocked start should no longer weigh on them.
        if (t < 3.0) continue;  // setting off
        const float a = Vector3::distance(adult.transform().position(), here);
        const float c = Vector3::distance(child.transform().position(), here);
        farthestAdult = std::max(farthestAdult, a);
        farthestChild = std::max(farthestChild, c);
        sumAdult += a;
        sumChild += c;
        ++samples;
    }
    // Without this, a leader that never moved would let the distance limits below pass while
    // proving nothing.
    EXPECT_GT(travelled, 30.0f) << "the leader really walked";
    EXPECT_LT(farthestAdult, 6.0f);
    EXPECT_LT(farthestChild, 6.0f);
    // The average is held tighter than the maximum: a follower may drop back briefly, at a corner
    // for instance, but may not trail at that distance throughout.
    EXPECT_LT(sumAdult / samples, 3.5f);
    EXPECT_LT(sumChild / samples, 3.5f);
    EXPECT_FALSE(Debug::contains("Erro exception"));
}

TEST_F(FollowerSceneTest, ChildWhoseAgentWasStoppedFollowsOn) {
    GajoFollower& child = addFollower(GajoFollower::WalkingMode::CHILD);
    auto* agent = child.getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent);
    float farthest = 0.0f;
    for (double t = 0.0; t < 30.0; t += world.frameStep()) {
        // The test never clears the stop itself, so the child keeps up only if its own steering
        // resumes the agent each time.
        if (world.time().frameCount % 120 == 0) agent->setIsStopped(true);  // blocked now and then
        leadOn();
        world.step();
        if (t > 3.0)
            farthest = std::max(farthest, Vector3::distance(child.transform().position(),
                                                            leader->transform().position()));
    }
    EXPECT_LT(farthest, 6.0f);
}
