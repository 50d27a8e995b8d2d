/*
 * Sends agents across a small walled yard and checks where they go and what they report about
 * path, velocity and destination. A test usually builds the yard first, since an agent looks for
 * the mesh when it is added, then adds agents, gives them a destination and steps the world. Path
 * searches are answered inside the step, so the checks fall into those made right after a call and
 * those made after frames have run. Two small components act from inside the frame, where the
 * order of update, navigation step and lateUpdate matters.
 */
#include "platform/nav/nav_mesh_agent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "tests/platform/nav/nav_test_yard.hpp"

namespace platform {
namespace {

using navtest::addAgent;
using navtest::distanceToWall;

// Both points lie at z = 0, so the straight line between them, 16 m long, is blocked by the wall
// and a path has to go round one of its ends.
const Vector3 WestOfWall{-8, 0, 0};
const Vector3 EastOfWall{8, 0, 0};

// Height is dropped because an agent's height follows the mesh surface and its base offset: (5,
// 0.5, 10) and (5, 0, 10) count as the same spot.
float flatDistance(const Vector3& a, const Vector3& b) {
    return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// Moves its body the way root motion does with the locomotion code: the body walks toward
// the agent's proposal at its own pace (after the navigation step), and the proposal is
// pulled back toward the body when it runs too far ahead (before it).
class RootMotionWalker : public Component {
public:
    // Has to be set before the next step, as update and lateUpdate use it without a check.
    Ref<NavMeshAgent> agent;
    // In metres per second. It is slower than the agent, which passes 2 m/s in the test below, so
    // without the pull-back in update the proposal would run away from the body.
    float pace = 1.4f;
    // Largest horizontal lead seen at the start of an update, taken before the pull-back, so it
    // includes what the last navigation step added.
    float farthestLead = 0.0f;

    // Runs before the navigation step. Beyond half a metre the proposal is put back to 9 % of its
    // lead: one of 0.6 m becomes 0.054 m. Shorter leads are left alone, so the agent is not
    // rewritten each frame.
    void update() override {
        const Vector3 body = transform().position();
        const Vector3 lead = agent->nextPosition() - body;
        farthestLead = std::max(farthestLead, flatDistance(agent->nextPosition(), body));
        if (lead.magnitude() > 0.5f) agent->setNextPosition(body + lead * 0.09f);
    }
    // Runs after the navigation step, so it follows this frame's proposal. Zeroing y keeps the
    // body at its own height, and moveTowards never oversteps the proposal: with a frame of 0.02 s
    // the body moves at most 0.028 m.
    void lateUpdate() override {
        const Vector3 body = transform().position();
        Vector3 toward = agent->nextPosition() - body;
        toward.y = 0.0f;
        transform().setPosition(Vector3::moveTowards(body, body + toward, pace * time().deltaTime));
    }
};

// Sends its agent somewhere during update and notes what the agent says in lateUpdate.
class SendInUpdate : public Component {
public:
    Ref<NavMeshAgent> agent;
    Vector3 target;
    bool sent = false;
    // Written again each frame, so it holds the answer of the latest lateUpdate.
    bool pathInLateUpdate = false;

    // A refused destination leaves sent false and is tried again next frame; an accepted one is
    // not sent twice.
    void update() override {
        if (!sent) sent = agent->setDestination(target);
    }
    void lateUpdate() override { pathInLateUpdate = agent->hasPath() && !agent->pathPending(); }
};

class NavMeshAgentTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test and calls this after the world member has been
    // constructed, so the reset runs with an empty world already there.
    void SetUp() override {
        resetClassWideState();
        registerComponentTypes();
    }

    // Steps until done() or the time runs out; true when done.
    template <class Done>
    bool runUntil(Done done, double seconds) {
        // Time is the world's own clock, so the limit means simulated seconds and does not depend
        // on how fast the machine runs.
        const double end = world.time().time + seconds;
        while (world.time().time < end) {
            world.step();
            // Asked only after a step: a condition that already holds still costs one frame, and a
            // condition with side effects samples once per frame.
            if (done()) return true;
        }
        return false;
    }

    World world;
};

// Follows one walk from request to arrival, including the states in between: path pending, path
// found, destination reached.
TEST_F(NavMeshAgentTest, AnAgentSentAcrossTheWallWalksRoundItToTheDestination) {
    navtest::buildYard(world);
    // With false as the last argument the agent does not carry its body, so the checks read
    // nextPosition and not the transform.
    NavMeshAgent& agent = addAgent(world, "Walker", WestOfWall, false);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination(EastOfWall));
    EXPECT_TRUE(agent.pathPending());
    // While the search is pending the length is unknown and reported as infinite, not as 0, which
    // would look like an arrival.
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    world.step();
    ASSERT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    // The way round the wall's end is longer than the 16 m straight across.
    EXPECT_GT(agent.remainingDistance(), 20.0f);
    // The clearance boundary has its corners near x = ±1.6, z = ±6.6, so the route is about 9.2 +
    // 3.2 + 9.2 = 21.6 m.
    EXPECT_LT(agent.remainingDistance(), 23.0f);

    float farthestAside = 0.0f;
    // Starts above any distance that can occur in the yard, so the first sample replaces it.
    float nearestWall = 100.0f;
    const bool arrived = runUntil(
        [&] {
            const Vector3 p = agent.nextPosition();
            farthestAside = std::max(farthestAside, std::abs(p.z));
            nearestWall = std::min(nearestWall, distanceToWall(p));
            return flatDistance(p, EastOfWall) < 0.05f;
        },
        20.0);
    EXPECT_TRUE(arrived) << agent.nextPosition().toString();
    // Its radius off the wall, less what the mesh outline may cut off a corner.
    EXPECT_GT(nearestWall, agent.radius() - 0.25f);
    // Only a way round an end of the wall gets this far from z = 0; a walk straight through would
    // stay near 0.
    EXPECT_GT(farthestAside, 6.0f);
    EXPECT_LT(agent.remainingDistance(), 0.05f);
    // Arriving does not use up the path: it stays until it is reset or dropped.
    EXPECT_TRUE(agent.hasPath());
}

// First shows that agent and body part ways, then lets RootMotionWalker bring the body along
// behind the agent.
TEST_F(NavMeshAgentTest, WithUpdatePositionOffTheBodyStaysUntilSomethingMovesIt) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", WestOfWall, false);
    agent.setUpdateRotation(false);
    ASSERT_TRUE(agent.setDestination(EastOfWall));
    world.runFrames(90);
    // Compared exactly, since not even a small write to the transform is allowed here.
    EXPECT_EQ(agent.transform().position(), WestOfWall);
    EXPECT_GT(flatDistance(agent.nextPosition(), WestOfWall), 3.0f);
    EXPECT_GT(agent.velocity().magnitude(), 2.0f);

    // Root motion takes over: the body follows the agent, which is kept near the body.
    agent.setNextPosition(agent.transform().position());
    // Added only after the agent is back at the body. Its lead was over 3 m by then, and the
    // walker's first update would have recorded that and broken the 1 m limit below.
    auto& walker = agent.gameObject().addComponent<RootMotionWalker>();
    walker.agent = agent;
    world.step();
    float nearestWall = 100.0f;
    // About 21.6 m at 1.4 m/s takes at least 15.4 s, so the limit of 40 s leaves room for frames
    // in which the body catches up with a short lead.
    const bool arrived = runUntil(
        [&] {
            nearestWall = std::min(nearestWall, distanceToWall(agent.transform().position()));
            return flatDistance(agent.transform().position(), EastOfWall) < 0.1f;
        },
        40.0);
    EXPECT_TRUE(arrived) << agent.transform().position().toString();
    // Looser than the agent's own clearance, because the body heads straight for the proposal and
    // so cuts the corners the agent walks round.
    EXPECT_GT(nearestWall, 0.2f);
    EXPECT_LT(walker.farthestLead, 1.0f);
}

// Covers both directions of the tie: the agent moves its body, and a body moved by other code
// moves the agent.
TEST_F(NavMeshAgentTest, WithUpdatePositionOnTheAgentCarriesItsBody) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {-8, 0.5f, 10});
    agent.setBaseOffset(0.5f);
    ASSERT_TRUE(agent.setDestination({8, 0, 10}));
    world.runFrames(60);
    // A reference to the live transform, so the later checks and the runUntil condition see each
    // frame's position.
    const Transform& body = agent.transform();
    EXPECT_GT(body.position().x, -6.0f);
    EXPECT_NEAR(body.position().y, 0.5f, 0.05f);
    // Exact equality shows that nextPosition includes the base offset: both have y near 0.5 while
    // the mesh lies near 0.
    EXPECT_EQ(body.position(), agent.nextPosition());
    // Turned toward where it goes.
    EXPECT_GT(Vector3::dot(body.forward(), Vector3::right()), 0.9f);
    EXPECT_TRUE(runUntil([&] { return flatDistance(body.position(), {8, 0, 10}) < 0.05f; }, 10.0));

    // A body put somewhere else by other code takes its agent along.
    agent.transform().setPosition({5, 0.5f, 10});
    world.step();
    // The agent still has its destination at x = 8 and may walk on during this step, hence the 0.2
    // m of slack.
    EXPECT_LT(flatDistance(agent.nextPosition(), {5, 0, 10}), 0.2f);
}

// A destination set in update has its path by lateUpdate of the same frame. That holds only if the
// navigation step runs between the two; run before update, it would answer a frame later.
TEST_F(NavMeshAgentTest, TheNavigationStepRunsAfterUpdate) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {-5, 0, 10}, false);
    auto& sender = agent.gameObject().addComponent<SendInUpdate>();
    sender.agent = agent;
    sender.target = {5, 0, 10};
    world.step();
    EXPECT_TRUE(sender.sent);
    EXPECT_TRUE(sender.pathInLateUpdate);
}

// While disabled, calls that return a result answer false, and setNextPosition, which returns
// nothing, has no effect.
TEST_F(NavMeshAgentTest, DestinationWritesAreIgnoredWhileTheAgentIsDisabled) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", WestOfWall, false);
    agent.setEnabled(false);
    EXPECT_FALSE(agent.setDestination(EastOfWall));
    // The refused destination is not remembered for later either; it stays at its initial zero.
    EXPECT_EQ(agent.destination(), Vector3::zero());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.setNextPosition({-5, 0, 0});
    EXPECT_FALSE(agent.warp({-5, 0, 0}));
    world.runFrames(30);
    // Neither the write, nor the warp, nor 30 frames may have moved it, so the comparison is
    // exact.
    EXPECT_EQ(agent.nextPosition(), WestOfWall);
    EXPECT_EQ(agent.velocity(), Vector3::zero());

    agent.setEnabled(true);
    // The same call that was refused above is accepted once the agent is enabled, with no other
    // preparation.
    ASSERT_TRUE(agent.setDestination(EastOfWall));
    world.runFrames(30);
    EXPECT_GT(flatDistance(agent.nextPosition(), WestOfWall), 1.0f);

    // Disabling drops the path; the agent stands where it was.
    agent.setEnabled(false);
    agent.setEnabled(true);
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, WithoutAMeshAnAgentAnswersButGoesNowhere) {
    NavMeshAgent& agent = addAgent(world, "Walker", {1, 0, 1});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({5, 0, 5}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    // Without a path the distance is 0, while a pending search gives infinity. So 0 alone does not
    // prove an arrival; hasPath has to be asked as well.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.nextPosition(), (Vector3{1, 0, 1}));
    NavMeshHit hit;
    EXPECT_FALSE(agent.findClosestEdge(hit));
    world.runFrames(10);
    // This agent carries its body, so an agent without a mesh must also leave the transform
    // exactly where it was.
    EXPECT_EQ(agent.transform().position(), (Vector3{1, 0, 1}));
}

// The yard reaches 15 m from its middle, so (50, 0, 50) is far outside. Such an agent is reported
// once added, refuses destinations, and can be bound later by warp or by setNextPosition.
TEST_F(NavMeshAgentTest, AnAgentFarFromTheMeshIsNotOnItAndSaysSo) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Lost", {50, 0, 50}, false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(Debug::contains("NavMeshAgent \"Lost\": not close enough to the navigation mesh"));
    EXPECT_FALSE(agent.setDestination(EastOfWall));
    // Brought next to the mesh, it binds to it.
    EXPECT_TRUE(agent.warp({10, 0, 10}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.setDestination(EastOfWall));
    NavMeshAgent& other = addAgent(world, "AlsoLost", {50, 0, 50}, false);
    // A plain position write binds a lost agent too, not only a warp.
    other.setNextPosition({10, 0, -10});
    EXPECT_TRUE(other.isOnNavMesh());
    EXPECT_LT(flatDistance(other.nextPosition(), {10, 0, -10}), 1e-3f);
}

// A point off the mesh but near it is moved to the nearest mesh point; one too far away is refused
// and leaves the previous destination in place.
TEST_F(NavMeshAgentTest, DestinationsSnapToTheMeshOrAreRefused) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", WestOfWall, false);
    ASSERT_TRUE(agent.setDestination({0, 0, 3}));  // inside the wall
    // The point is equally far from both long sides of the wall, so either may be chosen and only
    // the size of x is checked.
    EXPECT_GT(std::abs(agent.destination().x), 1.4f);
    EXPECT_NEAR(agent.destination().z, 3.0f, 1e-3f);
    const Vector3 before = agent.destination();
    EXPECT_FALSE(agent.setDestination({60, 0, 60}));
    EXPECT_EQ(agent.destination(), before);
}

TEST_F(NavMeshAgentTest, AnAgentStopsAtItsStoppingDistance) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {-8, 0, 10}, false);
    agent.setStoppingDistance(2.0f);
    ASSERT_TRUE(agent.setDestination({8, 0, 10}));
    world.runFor(10.0);
    EXPECT_LT(agent.velocity().magnitude(), 0.05f);
    // The distance is measured to the destination, not to the stopping point, so it settles at 2 m
    // and does not reach 0.
    EXPECT_NEAR(agent.remainingDistance(), 2.0f, 0.25f);
    EXPECT_NEAR(flatDistance(agent.nextPosition(), {8, 0, 10}), 2.0f, 0.25f);
    EXPECT_TRUE(agent.hasPath());
}

// The two walk lanes 4 m apart and differ only in braking, so their speeds half a metre before the
// end can be compared.
TEST_F(NavMeshAgentTest, WithoutBrakingAnAgentKeepsItsPaceIntoTheStop) {
    navtest::buildYard(world);
    NavMeshAgent& braking = addAgent(world, "Braking", {-8, 0, 8}, false);
    NavMeshAgent& rolling = addAgent(world, "Rolling", {-8, 0, 12}, false);
    rolling.setAutoBraking(false);
    ASSERT_TRUE(braking.setDestination({8, 0, 8}));
    ASSERT_TRUE(rolling.setDestination({8, 0, 12}));
    ASSERT_TRUE(runUntil([&] { return braking.remainingDistance() < 0.5f; }, 10.0));
    // Copied now, because the next runUntil steps the whole world and the braking agent would go
    // on slowing down.
    const float brakingSpeed = braking.velocity().magnitude();
    ASSERT_TRUE(runUntil([&] { return rolling.remainingDistance() < 0.5f; }, 10.0));
    EXPECT_LT(brakingSpeed, rolling.velocity().magnitude() - 0.5f);
    EXPECT_GT(rolling.velocity().magnitude(), 0.9f * rolling.speed());
    world.runFor(3.0);
    EXPECT_LT(flatDistance(rolling.nextPosition(), {8, 0, 12}), 0.3f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentKeepsItsPathAndWalksOnWhenReleased) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {-8, 0, 10}, false);
    ASSERT_TRUE(agent.setDestination({8, 0, 10}));
    world.runFrames(60);
    agent.setIsStopped(true);
    world.runFrames(60);
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    // Taken after 60 frames, so the stretch needed to slow down does not count as movement while
    // stopped.
    const Vector3 halted = agent.nextPosition();
    world.runFrames(30);
    EXPECT_LT(flatDistance(agent.nextPosition(), halted), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    agent.setIsStopped(false);
    world.runFrames(30);
    EXPECT_GT(flatDistance(agent.nextPosition(), halted), 1.0f);
}

// Both walk along z = 10 straight at each other, so without avoidance their centres would nearly
// meet.
TEST_F(NavMeshAgentTest, AgentsWalkingAtEachOtherPassWithoutOverlapping) {
    navtest::buildYard(world);
    NavMeshAgent& a = addAgent(world, "A", {-6, 0, 10}, false);
    NavMeshAgent& b = addAgent(world, "B", {6, 0, 10}, false);
    ASSERT_TRUE(a.setDestination({6, 0, 10}));
    ASSERT_TRUE(b.setDestination({-6, 0, 10}));
    float closest = 100.0f;
    const bool both = runUntil(
        [&] {
            // Sampled once per frame; the smallest value is judged at the end, after the agents
            // have passed.
            closest = std::min(closest, flatDistance(a.nextPosition(), b.nextPosition()));
            return flatDistance(a.nextPosition(), {6, 0, 10}) < 0.2f &&
                   flatDistance(b.nextPosition(), {-6, 0, 10}) < 0.2f;
        },
        15.0);
    EXPECT_TRUE(both);
    // Centres closer than the two radii together mean an overlap; a tenth of that is tolerated.
    EXPECT_GT(closest, 0.9f * (a.radius() + b.radius()));
}

// The same meeting as in the test above, with avoidance off on both sides, which shows that
// avoidance is what keeps the agents apart there.
TEST_F(NavMeshAgentTest, WithoutAvoidanceAgentsIgnoreEachOther) {
    navtest::buildYard(world);
    NavMeshAgent& a = addAgent(world, "A", {-6, 0, 10}, false);
    NavMeshAgent& b = addAgent(world, "B", {6, 0, 10}, false);
    a.setObstacleAvoidanceType(ObstacleAvoidanceType::NoObstacleAvoidance);
    b.setObstacleAvoidanceType(ObstacleAvoidanceType::NoObstacleAvoidance);
    ASSERT_TRUE(a.setDestination({6, 0, 10}));
    ASSERT_TRUE(b.setDestination({-6, 0, 10}));
    float closest = 100.0f;
    runUntil(
        [&] {
            closest = std::min(closest, flatDistance(a.nextPosition(), b.nextPosition()));
            // Never done, so the loop runs its full four seconds just to sample the distance; its
            // result is ignored.
            return false;
        },
        4.0);
    EXPECT_LT(closest, 0.5f);
}

TEST_F(NavMeshAgentTest, WritingNextPositionMovesTheAgentAlongTheMeshOnly) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {3, 0, 0}, false);
    agent.setNextPosition({4, 0, 1});
    EXPECT_LT(flatDistance(agent.nextPosition(), {4, 0, 1}), 1e-3f);
    // Into the wall it goes no further than the wall's clearance.
    agent.setNextPosition({0, 0, 1});
    // The write asks for x = 0 inside the wall, but the move along the mesh ends at the boundary
    // near x = 1.6.
    EXPECT_GT(agent.nextPosition().x, 1.4f);
    EXPECT_EQ(agent.transform().position(), (Vector3{3, 0, 0}));
}

TEST_F(NavMeshAgentTest, AWrittenVelocityMovesTheAgentThatWay) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {5, 0, 5}, false);
    agent.setVelocity({0, 0, 2});
    // The written value reads back at once, before any step has used it.
    EXPECT_EQ(agent.velocity(), (Vector3{0, 0, 2}));
    world.step();
    // Without a destination the agent slows down again, so only half of a full frame's way is
    // demanded: with a frame of 0.02 s, z has to pass 5.02.
    EXPECT_GT(agent.nextPosition().z, 5.0f + 0.5f * 2.0f * world.frameStep());
    EXPECT_NEAR(agent.nextPosition().x, 5.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, WarpMovesAgentAndBodyAndDropsThePath) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", WestOfWall);
    ASSERT_TRUE(agent.setDestination(EastOfWall));
    world.runFrames(10);
    ASSERT_TRUE(agent.warp({10, 0, -10}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(flatDistance(agent.nextPosition(), {10, 0, -10}), 1e-3f);
    EXPECT_LT(flatDistance(agent.transform().position(), {10, 0, -10}), 1e-3f);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    // A warp to a place with no mesh nearby is refused, even for an agent that stands on the mesh.
    EXPECT_FALSE(agent.warp({60, 0, 0}));
}

TEST_F(NavMeshAgentTest, ResetPathLetsTheAgentComeToRest) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {-8, 0, 10}, false);
    ASSERT_TRUE(agent.setDestination({8, 0, 10}));
    world.runFrames(60);
    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
    // The path is gone at once, but the velocity is not: the agent needs the following frames to
    // come to rest.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    world.runFrames(60);
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    // With no corner left to steer for, the steering target is the agent's own position.
    EXPECT_LT(flatDistance(agent.steeringTarget(), agent.nextPosition()), 1e-3f);
}

TEST_F(NavMeshAgentTest, SteeringTargetIsTheNextCornerAndDesiredVelocityPointsAtIt) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", WestOfWall, false);
    ASSERT_TRUE(agent.setDestination(EastOfWall));
    world.step();
    const Vector3 corner = agent.steeringTarget();
    // The first corner lies near x = ±1.6, z = ±6.6. Only sizes are checked, so the path may take
    // either end of the wall.
    EXPECT_GT(std::abs(corner.z), 6.0f);  // the wall's end
    EXPECT_LT(std::abs(corner.x), 2.0f);
    const Vector3 toCorner = (corner - agent.nextPosition()).normalized();
    // A dot product above 0.9 allows about 25 degrees between the two directions.
    EXPECT_GT(Vector3::dot(agent.desiredVelocity().normalized(), toCorner), 0.9f);
}

TEST_F(NavMeshAgentTest, TheAgentsClosestEdgeIsTheNearestBoundary) {
    navtest::buildYard(world);
    NavMeshAgent& agent = addAgent(world, "Walker", {2.5f, 0, 0}, false);
    NavMeshHit hit;
    ASSERT_TRUE(agent.findClosestEdge(hit));
    EXPECT_NEAR(hit.position.x, 1.6f, 0.2f);
    EXPECT_NEAR(hit.position.z, 0.0f, 0.05f);
    // The boundary is near x = 1.6, so the distance is about 0.9 m; the normal points from the
    // edge back to the agent, along +x.
    EXPECT_NEAR(hit.distance, 2.5f - hit.position.x, 1e-3f);
    EXPECT_GT(hit.normal.x, 0.95f);
}

// One agent is already walking when 150 more arrive, so growth happens while a path is in use and
// must not disturb it.
TEST_F(NavMeshAgentTest, TheCrowdGrowsWithTheAgentsAndKeepsTheirPaths) {
    navtest::buildYard(world);
    std::vector<NavMeshAgent*> agents;
    NavMeshAgent& first = addAgent(world, "First", {-12, 0, -12}, false);
    ASSERT_TRUE(first.setDestination({12, 0, -12}));
    world.runFrames(10);
    const float firstLeft = first.remainingDistance();
    const int initialRoom = world.service<NavMesh>().agentCapacity();
    for (int i = 0; i < 150; ++i) {
        // A grid of 25 columns and 6 rows, all north of the wall: agent 149 stands in column 24,
        // row 5, at x = 13.2, z = 13.5.
        const Vector3 spot{-13.2f + static_cast<float>(i % 25) * 1.1f, 0.0f,
                           7.5f + static_cast<float>(i / 25) * 1.2f};
        agents.push_back(&addAgent(world, "Agent" + std::to_string(i), spot, false));
    }
    NavMesh& mesh = world.service<NavMesh>();
    EXPECT_EQ(mesh.agentCount(), 151);
    EXPECT_GE(mesh.agentCapacity(), 151);
    EXPECT_GT(mesh.agentCapacity(), initialRoom);
    EXPECT_TRUE(first.hasPath());
    // The path has to be carried over, not searched for again. No frame has run since firstLeft
    // was read, so the remaining distance must match too.
    EXPECT_FALSE(first.pathPending());
    EXPECT_NEAR(first.remainingDistance(), firstLeft, 1e-3f);
    std::vector<float> startZ;
    for (auto* agent : agents) {
        ASSERT_TRUE(agent->isOnNavMesh()) << agent->gameObject().name();
        EXPECT_TRUE(agent->setDestination(agent->nextPosition() + Vector3{0, 0, -4}));
        // Kept in the same order as agents, so that index i means the same agent in the loop
        // below.
        startZ.push_back(agent->nextPosition().z);
    }
    world.runFrames(120);
    int walked = 0;
    for (std::size_t i = 0; i < agents.size(); ++i)
        walked += agents[i]->nextPosition().z < startZ[i] - 1.0f ? 1 : 0;
    // Nine in ten are enough, as agents in a dense block hold each other up.
    EXPECT_GE(walked, 135);
    EXPECT_LT(first.remainingDistance(), firstLeft - 3.0f);

    // Removed agents leave the crowd.
    for (int i = 0; i < 50; ++i) world.destroy(agents[static_cast<std::size_t>(i)]->gameObject());
    // Counted after a step has followed the removals: 151 less 50 leaves 101.
    world.step();
    EXPECT_EQ(mesh.agentCount(), 101);
}

// A path belongs to the mesh it was found on. After a rebuild the agent with autoRepath asks for a
// new one, and the agent without it is left with none.
TEST_F(NavMeshAgentTest, ARebuiltMeshTakesItsAgentsAlong) {
    navtest::buildYard(world);
    NavMeshAgent& repathing = addAgent(world, "Repathing", {-8, 0, 10}, false);
    NavMeshAgent& staying = addAgent(world, "Staying", {-8, 0, -10}, false);
    staying.setAutoRepath(false);
    ASSERT_TRUE(repathing.setDestination({8, 0, 10}));
    ASSERT_TRUE(staying.setDestination({8, 0, -10}));
    world.runFrames(30);
    const Vector3 where = repathing.nextPosition();
    // Stands away from both lanes at z = 10 and z = -10, so neither agent is pushed aside by the
    // new mesh.
    navtest::addBox(world, "Crate", NavMeshSource::Kind::Obstacle, {12, 0.5f, 0}, {2, 1, 2});
    NavMesh& mesh = NavMesh::build(world);
    EXPECT_EQ(mesh.obstacles().size(), 2u);
    EXPECT_TRUE(repathing.isOnNavMesh());
    EXPECT_LT(flatDistance(repathing.nextPosition(), where), 1e-3f);
    EXPECT_TRUE(repathing.pathPending());
    EXPECT_TRUE(staying.isOnNavMesh());
    EXPECT_FALSE(staying.hasPath());
    EXPECT_TRUE(runUntil(
        [&] {
            return flatDistance(repathing.nextPosition(), {8, 0, 10}) < 0.1f;
        },
        10.0));
}

TEST_F(NavMeshAgentTest, SceneSettingsConfigureTheAgent) {
    navtest::buildYard(world);
    // Drops what was logged so far, so that the count of three at the end covers this scene alone.
    Debug::clearCapture();
    std::vector<std::string> errors;
    auto scene = SceneDescription::parse(R"({"objects": [
        {"name": "Ground", "position": [0, -0.1, 0],
         "components": [{"type": "NavMeshSource", "size": [30, 0.2, 30]}]},
        {"name": "Walker", "position": [2, 0, 2], "components": [{"type": "NavMeshAgent",
            "radius": 0.4, "height": 1.8, "baseOffset": -0.1, "speed": 4, "angularSpeed": 20,
            "acceleration": 6, "stoppingDistance": 0.625, "autoBraking": false, "autoRepath": false,
            "obstacleAvoidanceType": "MedQualityObstacleAvoidance", "avoidancePriority": 30,
            "areaMask": 1, "updatePosition": false, "updateRotation": false, "updateUpAxis": false}]},
        {"name": "Broken", "components": [{"type": "NavMeshAgent",
            "speed": -2, "avoidancePriority": 140, "obstacleAvoidanceType": "Best"}]}
    ]})",
                                         "people.json", errors);
    // Parsing accepts the bad values of "Broken", since they are well-formed JSON; they are found
    // when the components are loaded.
    ASSERT_TRUE(scene && errors.empty());
    world.sceneManager().load(*scene);
    auto* agent = world.find("Walker")->getComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->radius(), 0.4f);
    EXPECT_FLOAT_EQ(agent->height(), 1.8f);
    EXPECT_FLOAT_EQ(agent->baseOffset(), -0.1f);
    EXPECT_FLOAT_EQ(agent->speed(), 4.0f);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 6.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.625f);
    EXPECT_FALSE(agent->autoBraking());
    EXPECT_FALSE(agent->autoRepath());
    EXPECT_EQ(agent->obstacleAvoidanceType(), ObstacleAvoidanceType::MedQualityObstacleAvoidance);
    EXPECT_EQ(agent->avoidancePriority(), 30);
    EXPECT_EQ(agent->areaMask(), 1);
    EXPECT_FALSE(agent->updatePosition());
    EXPECT_FALSE(agent->updateRotation());
    EXPECT_FALSE(agent->updateUpAxis());
    EXPECT_TRUE(agent->isOnNavMesh());
    // The agent stands a base offset below its body.
    EXPECT_NEAR(agent->nextPosition().y, -0.1f, 0.05f);

    auto* broken = world.find("Broken")->getComponent<NavMeshAgent>();
    // Each rejected setting falls back to its default by itself: speed -2 to 3.5, priority 140 to
    // 50, and the unknown avoidance name to high quality.
    EXPECT_FLOAT_EQ(broken->speed(), 3.5f);
    EXPECT_EQ(broken->avoidancePriority(), 50);
    EXPECT_EQ(broken->obstacleAvoidanceType(), ObstacleAvoidanceType::HighQualityObstacleAvoidance);
    const auto logged = Debug::capturedTexts(LogLevel::Error);
    // One error for each of the three bad settings, each naming the scene file.
    ASSERT_EQ(logged.size(), 3u);
    for (const auto& line : logged) EXPECT_NE(line.find("people.json"), std::string::npos) << line;
}

}  // namespace
}  // namespace platform
