/*
 * Checks that answers worked out ahead of a person's step are used only while they still fit the
 * question the step itself would ask. Separate groups cover the rays of the late step, the sweep
 * of the step aside and the ground sample under root motion: each prepares, changes one thing in
 * the scene, runs the real step on Navigation and compares the result with what a fresh query must
 * give. The last test steps a whole crowd with and without preparation and demands identical bits.
 * The order prepare, change, step matters, because a step uses up its prepared answer.
 */
#include "crowd/locomotion/navigation_prepass.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "locomotion_test_support.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/random.hpp"
#include "platform/core/same_bits.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/threads/threads.hpp"

using namespace platform;
using crowd::Navigation;
using crowd::NavigationPrepass;
using crowd::WalkerAI;

namespace {

// The pass runs only with more than one thread.
class PrepassTest : public locomotion_test::LocomotionScene {
  protected:
    // The base's world already exists when this body runs, and SetUp comes later, so the thread
    // count is in place before people are added.
    PrepassTest() { Threads::setCount(4); }
    ~PrepassTest() override { Threads::setCount(0); }

    NavigationPrepass& pass() { return world.service<NavigationPrepass>(); }

    // Someone at the origin walking along +z at 1.4 m/s, ready for the late step.
    WalkerAI& walkerAtOrigin() {
        addGround();
        buildMesh();
        WalkerAI& walker = addPerson("Walker", Vector3::zero());
        world.runFrames(2);
        nav(walker).startWalking();
        nav(walker).podeAndar = true;
        // Set after the frames have run, because a running frame could steer the agent and change
        // the velocity the step starts from.
        agent(walker).setVelocity({0.0f, 0.0f, 1.4f});
        return walker;
    }

    // The sign matters: a turn of 30 degrees to the other side comes out as -30 and fails the
    // comparison.
    static float turnOf(const Vector3& before, const Vector3& after) {
        return Vector3::signedAngle(before, after, Vector3::up());
    }
};

// --- late step -------------------------------------------------------------------------------

enum class Change { None, VelocityTurnedAway, BodyMoved, PostAdded, PostRemoved };

struct LateCase {
    const char* name;
    bool postAtPass;  // a post 1 m up straight ahead when the pass looks
    Change after;     // what changes between the pass and the late step
    float expectedTurn;  // degrees, from the velocity the late step starts with
};

class PreparedLookTest : public PrepassTest, public ::testing::WithParamInterface<LateCase> {};

// The pass looks first, then one thing changes, then the late step runs. The resulting turn shows
// which answer was used: 30 degrees if the first ray counts as blocked, 0 if it counts as clear.
TEST_P(PreparedLookTest, TheLateStepUsesThePreparedRaysOnlyForTheSameQuestion) {
    const LateCase c = GetParam();
    GameObject* post =
        c.postAtPass ? &addBox("Post", {0.0f, 1.0f, 0.45f}, {0.1f, 0.5f, 0.1f}, false) : nullptr;
    WalkerAI& walker = walkerAtOrigin();
    Navigation& n = nav(walker);

    pass().beforeLateUpdate(world.time().deltaTime);
    // Without this check a pass that prepared nothing would go unnoticed, since the late step
    // would ask for itself and could still turn correctly.
    ASSERT_TRUE(n.preparedLook().ready);
    EXPECT_EQ(n.preparedLook().answer.blocked[0], c.postAtPass);

    switch (c.after) {
        case Change::None:
            break;
        case Change::VelocityTurnedAway:
            agent(walker).setVelocity({0.0f, 0.0f, -1.4f});
            break;
        case Change::BodyMoved:
            walker.transform().setPosition({3.0f, 0.0f, 0.0f});
            break;
        case Change::PostAdded:
            addBox("Post", {0.0f, 1.0f, 0.45f}, {0.1f, 0.5f, 0.1f}, false);
            break;
        case Change::PostRemoved:
            // Removed at once, because no frame runs between here and the late step in which a
            // deferred removal could take effect.
            world.destroyImmediate(*post);
            break;
    }
    // Read after the change, so that velocityTurnedAway is measured from its new heading. Measured
    // from the old one, its expected turn would be 180 degrees, not 0.
    const Vector3 before = agent(walker).velocity();
    n.lateUpdate();

    // The late step clears the prepared look whether it used it or not, so a stale answer cannot
    // reach a later step.
    EXPECT_FALSE(n.preparedLook().ready);
    const Vector3 after = agent(walker).velocity();
    // Avoiding a post changes only the heading; the speed stays at 1.4 m/s in each case.
    EXPECT_NEAR(after.magnitude(), 1.4f, 1e-4f);
    EXPECT_NEAR(turnOf(before, after), c.expectedTurn, 1e-2f);
}

// The changed cases expect the opposite of what the pass saw. In postAdded the pass found the way
// clear, yet the turn must be 30; in postRemoved it found the way blocked, yet the turn must be 0.
// Using the stale rays would fail both.
INSTANTIATE_TEST_SUITE_P(
    Changes, PreparedLookTest,
    ::testing::Values(LateCase{"unchangedBlocked", true, Change::None, 30.0f},
                      LateCase{"unchangedClear", false, Change::None, 0.0f},
                      LateCase{"velocityTurnedAway", true, Change::VelocityTurnedAway, 0.0f},
                      LateCase{"bodyMoved", true, Change::BodyMoved, 0.0f},
                      LateCase{"postAdded", false, Change::PostAdded, 30.0f},
                      LateCase{"postRemoved", true, Change::PostRemoved, 0.0f}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

// Two conditions are tried in turn: with podeAndar off no look is prepared, and after stopMoving
// no sweep is prepared either.
TEST_F(PrepassTest, NothingIsPreparedForSomeoneWhoDoesNotLookAhead) {
    WalkerAI& walker = walkerAtOrigin();
    nav(walker).podeAndar = false;
    pass().beforeLateUpdate(world.time().deltaTime);
    pass().beforeFixedUpdate(world.time().fixedDeltaTime);
    EXPECT_FALSE(nav(walker).preparedLook().ready);
    nav(walker).stopMoving();
    pass().beforeFixedUpdate(world.time().fixedDeltaTime);
    EXPECT_FALSE(nav(walker).preparedSweep().ready);
}

// --- step aside ------------------------------------------------------------------------------

enum class Move { None, VelocityTurnedAway, OtherLeft, OtherArrived, OtherRenamedAsMe, OtherOnAnotherLayer };

struct SweepCase {
    const char* name;
    bool otherAheadAtPass;
    Move after;
    bool stepsAside;
};

class PreparedSweepTest : public PrepassTest, public ::testing::WithParamInterface<SweepCase> {};

// Same pattern for the fixed step. Some changes touch the question (the velocity), some the bodies
// in the way, and some only whether the person met still counts as someone else on the same layer.
TEST_P(PreparedSweepTest, TheStepAsideUsesThePreparedSweepOnlyForTheSameQuestion) {
    const SweepCase c = GetParam();
    // The capsules have a radius of 0.2 m, so at 0.6 m between centres a gap of 0.2 m remains,
    // close enough for the sweep to meet the other. At 5 m to the side the way ahead is clear.
    const Vector3 ahead{0.0f, 0.0f, 0.6f};
    const Vector3 away{5.0f, 0.0f, 0.0f};
    addGround();
    buildMesh();
    WalkerAI& me = addPerson("Me", Vector3::zero());
    WalkerAI& other = addPerson("Other", c.otherAheadAtPass ? ahead : away);
    world.runFrames(2);
    nav(me).startWalking();
    agent(me).setVelocity({0.0f, 0.0f, 1.0f});

    pass().beforeFixedUpdate(world.time().fixedDeltaTime);
    // The flag and the answer are separate: ready with an empty answer means the sweep was made
    // and met nobody, while not ready means there is no sweep to use.
    ASSERT_TRUE(nav(me).preparedSweep().ready);
    EXPECT_EQ(nav(me).preparedSweep().answer.has_value(), c.otherAheadAtPass);

    // Queries see bodies where the physics last put them.
    const auto moveOther = [&](const Vector3& to) {
        other.transform().setPosition(to);
        world.service<PhysicsWorld>().syncTransforms();
    };
    switch (c.after) {
        case Move::None:
            break;
        case Move::VelocityTurnedAway:
            agent(me).setVelocity({0.0f, 0.0f, -1.0f});
            break;
        case Move::OtherLeft:
            moveOther(away);
            break;
        case Move::OtherArrived:
            moveOther(ahead);
            break;
        // Nothing moves, but the one ahead is no longer someone else on this person's layer.
        case Move::OtherRenamedAsMe:
            other.gameObject().setName(me.gameObject().name());
            break;
        case Move::OtherOnAnotherLayer:
            other.gameObject().setLayer(me.gameObject().layer() + 1);
            break;
    }
    // One value is scripted because stepping aside draws exactly one random number. It must be
    // gone after a step aside and still be there otherwise, which confirms the outcome
    // independently of podeAndar.
    Random::script({50.0});
    nav(me).fixedUpdate();

    EXPECT_FALSE(nav(me).preparedSweep().ready);
    EXPECT_EQ(nav(me).podeAndar, !c.stepsAside);
    EXPECT_EQ(Random::scriptedLeft(), c.stepsAside ? 0u : 1u);
}

// otherArrived is the case where a stale clear answer would let the person walk on into someone;
// the other changed cases would step aside for no one if the old hit were kept.
INSTANTIATE_TEST_SUITE_P(
    Changes, PreparedSweepTest,
    ::testing::Values(SweepCase{"unchangedAhead", true, Move::None, true},
                      SweepCase{"unchangedClear", false, Move::None, false},
                      SweepCase{"velocityTurnedAway", true, Move::VelocityTurnedAway, false},
                      SweepCase{"otherLeft", true, Move::OtherLeft, false},
                      SweepCase{"otherArrived", false, Move::OtherArrived, true},
                      SweepCase{"otherRenamedAsMe", true, Move::OtherRenamedAsMe, false},
                      SweepCase{"otherOnAnotherLayer", true, Move::OtherOnAnotherLayer, false}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// --- root motion -----------------------------------------------------------------------------

enum class Ahead { Unchanged, Stopped, OtherAnimator, BodyMoved, MeshRebuilt };

struct RootCase {
    const char* name;
    Ahead what;
    bool prepared;  // the ground is worked out ahead for the evaluation
    bool taken;     // and still answers when the root motion is delivered
};

class PreparedGroundTest : public PrepassTest, public ::testing::WithParamInterface<RootCase> {};

// Whatever was worked out ahead, the body lands where the root motion's own sample puts it.
TEST_P(PreparedGroundTest, TheRootMotionTakesThePreparedGroundOnlyForItsOwnRoot) {
    const RootCase c = GetParam();
    WalkerAI& walker = walkerAtOrigin();
    WalkerAI& other = addPerson("Other", {3.0f, 0.0f, 0.0f});
    world.runFrames(1);
    nav(other).startWalking();
    Navigation& n = nav(walker);
    Animator& an = animator(walker);
    // Stopping comes before the preparation, so no ground should be prepared, and the body must
    // later stay where it is.
    if (c.what == Ahead::Stopped) n.stopMoving();
    const float dt = world.time().deltaTime;

    // Both animators are evaluated ahead, so that in the otherAnimator case the one handed over
    // does have a root ready and is refused only because it belongs to someone else.
    ASSERT_TRUE(an.evaluateAhead(dt));
    ASSERT_TRUE(animator(other).evaluateAhead(dt));
    n.prepareAnimatorMove(c.what == Ahead::OtherAnimator ? animator(other) : an);
    const NavMesh& mesh = world.service<NavMesh>();
    // The answer is tied to the mesh, the exact root position, the 1 m search distance and the
    // area mask; all four must match for it to be taken.
    EXPECT_EQ(n.groundAhead().answers(mesh, *an.rootPositionAhead(), 1.0f, NavMesh::AllAreas),
              c.prepared);

    // Moving the body after the evaluation makes the root that was worked out ahead out of date,
    // so the ground prepared for it must no longer answer.
    if (c.what == Ahead::BodyMoved) walker.transform().setPosition({0.0f, 0.0f, 0.5f});
    if (c.what == Ahead::MeshRebuilt) buildMesh();
    // If the evaluation made ahead no longer holds, the animator evaluates normally, so a current
    // root exists either way.
    if (!an.takeEvaluatedAhead(dt)) an.update(dt);
    const Vector3 root = an.rootPosition();
    // The mesh is fetched from the world again, because a rebuild may have taken place since the
    // earlier reference was obtained.
    EXPECT_EQ(n.groundAhead().answers(world.service<NavMesh>(), root, 1.0f, NavMesh::AllAreas),
              c.taken);
    NavMeshHit ground;
    ASSERT_TRUE(world.service<NavMesh>().samplePosition(root, 1.0f, NavMesh::AllAreas, ground));
    const Vector3 before = walker.transform().position();
    n.onAnimatorMove();
    // Only the height comes from the mesh; x and z are the root's own. A stopped person ignores
    // the root motion altogether.
    const Vector3 expected =
        c.what == Ahead::Stopped ? before : Vector3{root.x, ground.position.y, root.z};
    // Compared bit for bit rather than within a tolerance, so a prepared sample that differs even
    // in the last digit fails.
    EXPECT_TRUE(platform::sameBits(walker.transform().position(), expected));
}

// For bodyMoved and meshRebuilt, prepared is true and taken is false: the work was done but must
// be thrown away.
INSTANTIATE_TEST_SUITE_P(
    Changes, PreparedGroundTest,
    ::testing::Values(RootCase{"unchanged", Ahead::Unchanged, true, true},
                      RootCase{"stopped", Ahead::Stopped, false, false},
                      RootCase{"otherAnimator", Ahead::OtherAnimator, false, false},
                      RootCase{"bodyMoved", Ahead::BodyMoved, true, false},
                      RootCase{"meshRebuilt", Ahead::MeshRebuilt, true, false}),
    [](const ::testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

// --- a crowd on every core -------------------------------------------------------------------

// A packed square of people walking every which way among posts, so that sweeps and rays
// meet someone; the pass splits it between the workers.
class CrowdPrepassTest : public PrepassTest {
  protected:
    // Gives 14 x 14 = 196 people, spaced 0.5 m apart. Person 15 is in column 1 of row 1 and stands
    // at (-3, 0, -3).
    static constexpr int kSide = 14;

    void SetUp() override {
        addGround();
        for (int i = 0; i < kSide; i += 3)
            addBox("Post" + std::to_string(i), {0.5f * i - 3.0f, 1.0f, 0.2f},
                   {0.1f, 0.5f, 0.1f}, false);
        buildMesh();
        for (int i = 0; i < kSide * kSide; ++i)
            people.push_back(&addPerson("P" + std::to_string(i),
                                        {0.5f * (i % kSide) - 3.5f, 0.0f, 0.5f * (i / kSide) - 3.5f}));
        world.runFrames(2);
        for (std::size_t i = 0; i < people.size(); ++i) {
            nav(*people[i]).startWalking();
            nav(*people[i]).podeAndar = true;
            // Headings advance by 37 degrees per person and wrap at 360, so person 10 faces 370 -
            // 360 = 10 degrees. 37 and 360 share no factor, so no two of the 196 head the same
            // way.
            velocities.push_back(Quaternion::angleAxis(37.0f * static_cast<float>(i), Vector3::up()) *
                                 Vector3{0.0f, 0.0f, 1.2f});
        }
    }

    // Every person's agent velocity after one fixed step's fixedUpdate pass and one late
    // step, from the same start, with the pass run first or not.
    std::vector<std::uint32_t> stepEveryone(bool prepared) {
        for (std::size_t i = 0; i < people.size(); ++i) {
            agent(*people[i]).setVelocity(velocities[i]);
            agent(*people[i]).setIsStopped(false);
            nav(*people[i]).podeAndar = true;
        }
        // Seeding afresh gives both runs the same random sequence, and people are stepped in list
        // order so that each draw falls to the same person.
        Random::initState(7);
        if (prepared) pass().beforeFixedUpdate(world.time().fixedDeltaTime);
        for (WalkerAI* p : people) nav(*p).fixedUpdate();
        // A step aside switches podeAndar off, and nobody gets a look prepared in that state.
        // Switching it back on lets all 196 take part in the late step.
        for (WalkerAI* p : people) nav(*p).podeAndar = true;
        if (prepared) {
            pass().beforeLateUpdate(world.time().deltaTime);
            // Counted before lateUpdate, which clears the flag.
            for (WalkerAI* p : people) readyForTheLateStep += nav(*p).preparedLook().ready;
        }
        for (WalkerAI* p : people) nav(*p).lateUpdate();
        std::vector<std::uint32_t> bits;
        for (WalkerAI* p : people) {
            const Vector3 v = agent(*p).velocity();
            for (const float f : {v.x, v.y, v.z}) bits.push_back(std::bit_cast<std::uint32_t>(f));
        }
        // The number of draws is compared as well, so a run that stepped aside more or less often
        // is caught even if the velocities agree. The result holds 196 x 3 + 1 = 589 values.
        bits.push_back(static_cast<std::uint32_t>(Random::drawCount()));
        return bits;
    }

    std::vector<WalkerAI*> people;
    std::vector<Vector3> velocities;
    int readyForTheLateStep = 0;
};

// The run without preparation is the reference. The checks after the comparison guard against two
// runs that agree only because nothing happened.
TEST_F(CrowdPrepassTest, PreparedOnEveryCoreThePeopleStepExactlyAsWhenTheyAskThemselves) {
    const std::vector<std::uint32_t> asked = stepEveryone(false);
    const std::vector<std::uint32_t> prepared = stepEveryone(true);
    EXPECT_EQ(prepared, asked);
    EXPECT_EQ(readyForTheLateStep, kSide * kSide);
    // The scene is crowded enough to matter: someone stepped aside and someone turned.
    EXPECT_GT(Random::drawCount(), 0u);
    int turned = 0;
    for (std::size_t i = 0; i < people.size(); ++i)
        if (!(agent(*people[i]).velocity() == velocities[i])) ++turned;
    EXPECT_GT(turned, 0);
}

}  // namespace
