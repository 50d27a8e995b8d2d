/*
 * Drives one or two people through a small scene and checks how Navigation steers them: modes,
 * turning steps, stepping aside, rays ahead, recovery onto the mesh, and the coupling of agent,
 * animation and body. The fixture lays ground, builds the mesh, adds a person and runs two frames,
 * after which a test sets the state it needs. Many tests then call a single step such as
 * lateUpdate or moveGajo directly, so nothing else in the frame can change the result; others run
 * the world. What comes out is read from the agent, the animator's parameters and triggers, the
 * transform, the scripted random draws and the captured log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "locomotion_test_support.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/random.hpp"

using namespace platform;
using crowd::Navigation;
using crowd::WalkerAI;
using Mode = crowd::Navigation::LocomotionMode;

namespace {

// Shared base for the tests below. The order in standingPerson matters: the ground must be there
// before the mesh is built, and the mesh before the person's first frame puts an agent on it.
class NavigationTest : public locomotion_test::LocomotionScene {
  protected:
    // Ground, mesh and one person at the origin facing +z, set up by its first frame.
    WalkerAI& standingPerson(const Vector3& at = Vector3::zero(), float agentRadius = 0.5f) {
        addGround();
        buildMesh();
        WalkerAI& walker = addPerson("Person", at, agentRadius);
        world.runFrames(2);
        return walker;
    }

    // A trigger reads through getBool like a bool and stays true until it is consumed or reset, so
    // tests look at it straight after the call that should have fired it.
    static bool triggerSet(Animator& an, const char* name) { return an.getBool(name); }
    // Called just before the step under test, because the set-up frames or an earlier case may
    // have left one of these triggers set and a later check would take it for a new one.
    static void clearSteps(Animator& an) {
        an.resetTrigger("step_right");
        an.resetTrigger("step_left");
        an.resetTrigger("nothingToDo");
    }
};

}  // namespace

// --- set-up --------------------------------------------------------------------------------

struct SetUpCase {
    // Radius handed to the agent before its first frame. The other fields follow from it: raio is
    // the same number, the stopping distance is 1.25 times it (0.5 gives 0.625), and the minimum
    // speed is 0.0005 divided by it (0.5 gives 0.001).
    float radiusAtSetUp;
    float raio;
    float minimumSpeed;
    float stoppingDistance;
};

// Runs the same set-up with two radii, so that values derived from the radius can be told apart
// from fixed ones.
class NavigationSetUpTest : public NavigationTest,
                            public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(NavigationSetUpTest, KeepsTheRadiusBeforeTheFirstFrameAndConfiguresTheAgentOnIt) {
    const SetUpCase c = GetParam();
    WalkerAI& walker = standingPerson(Vector3::zero(), c.radiusAtSetUp);
    Navigation& n = nav(walker);
    NavMeshAgent& a = agent(walker);

    EXPECT_FLOAT_EQ(n.RAIO, c.raio);
    EXPECT_FLOAT_EQ(n.PERTO_MAS_DIALOGO_SER_POSSIVEL, c.stoppingDistance);
    EXPECT_FLOAT_EQ(n.VELOCIDADE_MINIMA, c.minimumSpeed);
    EXPECT_FLOAT_EQ(n.VELOCIDADE_MINIMA_VEZES2, 2.0f * c.minimumSpeed);
    // This and the ratio below are expected to be the same for both set-up radii, unlike RAIO
    // above.
    EXPECT_FLOAT_EQ(n.radius, 0.125f);
    EXPECT_FLOAT_EQ(n.RACIO_ALTURA_RAIO, 0.25f);
    EXPECT_EQ(n.layerIndex, animator(walker).getLayerIndex("Base Layer"));
    EXPECT_EQ(n.restartAnimation, Animator::stringToHash("Base Layer.Restart"));
    EXPECT_EQ(n.locomotionMode, Mode::MODE_STOPPED);

    // The agent ends with radius 0.5 even when it was set up with 1.0. RAIO must therefore have
    // been read before the agent was configured; read afterwards, it would be 0.5 in both cases.
    EXPECT_FLOAT_EQ(a.radius(), 0.5f);
    EXPECT_FLOAT_EQ(a.height(), 2.0f);
    EXPECT_FLOAT_EQ(a.baseOffset(), -0.1f);
    EXPECT_FLOAT_EQ(a.acceleration(), 8.0f);
    EXPECT_FLOAT_EQ(a.speed(), 4.0f);
    EXPECT_FLOAT_EQ(a.angularSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(a.stoppingDistance(), c.stoppingDistance);
    EXPECT_EQ(a.obstacleAvoidanceType(), ObstacleAvoidanceType::HighQualityObstacleAvoidance);
    EXPECT_EQ(a.avoidancePriority(), 50);
    EXPECT_EQ(a.areaMask(), NavMesh::AllAreas);
    // The agent proposes positions through nextPosition but does not move the transform. The body
    // is moved by onAnimatorMove and by the mesh correction, and moveGajo keeps the two together.
    EXPECT_FALSE(a.updatePosition());
    EXPECT_TRUE(a.updateRotation());
    EXPECT_TRUE(a.updateUpAxis());
    EXPECT_TRUE(a.autoBraking());
    EXPECT_TRUE(a.autoRepath());
}

INSTANTIATE_TEST_SUITE_P(Radii, NavigationSetUpTest,
                         ::testing::Values(SetUpCase{0.5f, 0.5f, 0.001f, 0.625f},
                                           SetUpCase{1.0f, 1.0f, 0.0005f, 1.25f}),
                         [](const ::testing::TestParamInfo<SetUpCase>& info) {
                             // Test names may hold letters, digits and underscores but no decimal
                             // point, so the radius is written in tenths: 0.5 becomes radius5 and
                             // 1.0 becomes radius10.
                             return "radius" +
                                    std::to_string(static_cast<int>(info.param.radiusAtSetUp * 10));
                         });

// The animator is added after myawake, so the walker's own reference to it is still null when
// walking starts. The parameters must reach the controller that sits on the object all the same.
TEST_F(NavigationTest, DrivesTheObjectsControllerWhenTheWalkerWasWiredBeforeItHadOne) {
    addGround();
    buildMesh();
    // The order of the crowd's set-up: the walker first, the controller after it.
    auto& object = world.createGameObject("Late");
    object.addComponent<NavMeshAgent>();
    auto& walker = object.addComponent<WalkerAI>();
    walker.myawake();
    auto& an = object.addComponent<Animator>();
    an.setRuntimeAnimatorController(
        Resources::load<AnimatorController>("Folkvale/Animators/LocomotionController"));
    world.step();
    // Holds the premise of the test: if the walker had picked up the animator by now, the checks
    // below would pass without showing anything about the late controller.
    ASSERT_EQ(walker.Animacao(), nullptr);
    walker.Navigation()->startWalking();
    EXPECT_TRUE(an.getBool("walk"));
    EXPECT_FLOAT_EQ(an.getFloat("value_WalkingSpeed"), 1.0f);
}

// --- modes ---------------------------------------------------------------------------------

TEST_F(NavigationTest, ModesSetTheAgentAndTheControllerAsEachOneSays) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    NavMeshAgent& a = agent(walker);
    Animator& an = animator(walker);

    // Each setting is first put to the opposite of what startWalking should leave, so a check
    // passes just when the call itself changed it.
    a.setIsStopped(true);
    a.setUpdateRotation(false);
    an.setEnabled(false);
    an.setSpeed(0.3f);
    n.startWalking();
    EXPECT_EQ(n.locomotionMode, Mode::MODE_WALKING);
    EXPECT_FALSE(a.isStopped());
    EXPECT_TRUE(a.updateRotation());
    EXPECT_TRUE(an.enabled());
    EXPECT_FLOAT_EQ(an.speed(), 1.0f);
    EXPECT_FLOAT_EQ(an.getFloat("value_WalkingSpeed"), 1.0f);
    EXPECT_TRUE(an.getBool("walk"));
    EXPECT_FALSE(an.getBool("run"));

    // The same again before running. The walking speed is zeroed too, because startWalking has
    // already left it at 1 and the check would otherwise prove nothing.
    a.setIsStopped(true);
    a.setUpdateRotation(false);
    an.setEnabled(false);
    an.setSpeed(0.3f);
    an.setFloat("value_WalkingSpeed", 0.0f);
    n.startRunning();
    EXPECT_EQ(n.locomotionMode, Mode::MODE_RUNNING);
    EXPECT_FALSE(a.isStopped());
    EXPECT_FALSE(a.updateRotation());  // left as it was
    EXPECT_TRUE(an.enabled());
    EXPECT_FLOAT_EQ(an.speed(), 0.3f);  // left as it was
    EXPECT_FLOAT_EQ(an.getFloat("value_WalkingSpeed"), 1.0f);
    EXPECT_FALSE(an.getBool("walk"));
    EXPECT_TRUE(an.getBool("run"));

    a.setIsStopped(true);
    a.setUpdateRotation(true);
    n.stopMoving();
    EXPECT_EQ(n.locomotionMode, Mode::MODE_STOPPED);
    // Stopping the mode still releases the agent's own stop flag. What marks a stopped person is
    // the mode, the rotation switched off, and both walk and run cleared.
    EXPECT_FALSE(a.isStopped());
    EXPECT_FALSE(a.updateRotation());
    EXPECT_FALSE(an.getBool("walk"));
    EXPECT_FALSE(an.getBool("run"));
}

// --- turning steps -------------------------------------------------------------------------

TEST_F(NavigationTest, RotationStepTurnsTowardTheSideThePointLiesOn) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    Animator& an = animator(walker);
    struct Case {
        Vector3 relative;
        const char* fired;
        const char* notFired;
    };
    // The person faces +z, so +x lies to the right and -x to the left. A point straight behind
    // lies on neither side and is expected to go left.
    for (const Case& c :
         {Case{{1, 0, 1}, "step_right", "step_left"}, Case{{-1, 0, 1}, "step_left", "step_right"},
          Case{{0, 0, -1}, "step_left", "step_right"}}) {
        clearSteps(an);
        n.makeOneRotationStep(c.relative);
        EXPECT_TRUE(triggerSet(an, c.fired)) << c.relative.toString();
        EXPECT_FALSE(triggerSet(an, c.notFired)) << c.relative.toString();
    }
}

// One turning state already playing, and whether a new request for a step gets through. The field
// right picks stepRight or stepLeft, and fires says whether its trigger should be set afterwards.
struct TurnCase {
    const char* playing;
    // Time in lengths of the clip: 1.0 is the end of the first pass, and 1.25 is a quarter of the
    // way into the second.
    float normalizedTime;
    bool right;
    bool fires;
};

// Puts the animator into a given state by hand, so the outcome depends on that state and its time
// alone.
class TurningStepTest : public NavigationTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurningStepTest, ATurnAlreadyPlayingIsLetRunOnceThrough) {
    const TurnCase c = GetParam();
    WalkerAI& walker = standingPerson();
    Animator& an = animator(walker);
    an.play(c.playing, 0, c.normalizedTime);
    // An update of zero seconds makes the requested state current without moving its time on; the
    // two assertions after it confirm both before the step is asked for.
    an.update(0.0f);
    ASSERT_TRUE(an.getCurrentAnimatorStateInfo(0).isName(c.playing));
    ASSERT_FLOAT_EQ(an.getCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedTime);
    clearSteps(an);
    if (c.right)
        nav(walker).stepRight();
    else
        nav(walker).stepLeft();
    EXPECT_EQ(triggerSet(an, c.right ? "step_right" : "step_left"), c.fires);
}

// A turn blocks another one to the same side until it is past one full pass. Exactly 1.0 is still
// refused, 1.25 and 1.5 are let through. A left turn at 0.5 does not hold back a step to the
// right, and Idle never blocks.
INSTANTIATE_TEST_SUITE_P(States, TurningStepTest,
                         ::testing::Values(TurnCase{"Idle", 0.3f, true, true},
                                           TurnCase{"turning-right", 0.5f, true, false},
                                           TurnCase{"turning-right", 1.0f, true, false},
                                           TurnCase{"turning-right", 1.25f, true, true},
                                           TurnCase{"turning-left", 0.5f, true, true},
                                           TurnCase{"turning-left", 1.0f, false, false},
                                           TurnCase{"turning-left", 1.5f, false, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             std::string state = info.param.playing;
                             // The hyphen is not allowed in a test name. The case turning-right at
                             // 1.25 ends up as stepRight_in_turningright_at_125.
                             std::erase(state, '-');
                             return std::string(info.param.right ? "stepRight" : "stepLeft") +
                                    "_in_" + state + "_at_" +
                                    std::to_string(
                                        static_cast<int>(info.param.normalizedTime * 100));
                         });

// --- step aside ------------------------------------------------------------------------------

struct StepAsideCase {
    // Value scripted as the next random draw. It picks the side: up to 10 gives the left step and
    // -15 degrees, from 11 on the right step and +15 degrees.
    int draw;
    float expectedTurn;  // degrees from straight back
    const char* stepFired;
};

// Two people close enough for the look ahead in fixedUpdate to notice the other one. The pointers
// refer to components in the world, so they are stale after clearSceneObjects until setUpPair has
// run again.
class StepAsideTest : public NavigationTest, public ::testing::WithParamInterface<StepAsideCase> {
  protected:
    // Me at the origin walking along +z; someone 0.6 ahead facing me.
    void setUpPair(const std::string& otherName = "Other", bool otherOnMyLayer = true) {
        addGround();
        buildMesh();
        me = &addPerson("Me", Vector3::zero());
        other = &addPerson(otherName, {0.0f, 0.0f, 0.6f});
        other->transform().setRotation(Quaternion::euler(0.0f, 180.0f, 0.0f));
        if (!otherOnMyLayer) other->gameObject().setLayer(0);
        world.runFrames(2);
        // Walking and the velocity are set after the set-up frames, so the pair still stands at
        // its starting places and the velocity is exactly the one given here when the test calls
        // fixedUpdate.
        nav(*me).startWalking();
        agent(*me).setVelocity({0.0f, 0.0f, 1.0f});
        clearSteps(animator(*me));
    }
    WalkerAI* me = nullptr;
    WalkerAI* other = nullptr;
};

TEST_P(StepAsideTest, SomeoneOnMyLayerInTheWaySendsMeAsideByFifteenDegrees) {
    const StepAsideCase c = GetParam();
    setUpPair();
    // One scripted draw makes the side predictable. That none is left afterwards shows that
    // fixedUpdate really took it.
    Random::script({static_cast<double>(c.draw)});
    nav(*me).fixedUpdate();

    EXPECT_FALSE(nav(*me).podeAndar);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    const Vector3 s = agent(*me).velocity();
    // E has length 2r = 1 and is scaled by the physics step (0.02 s) times 0.9.
    EXPECT_NEAR(s.magnitude(), 0.018f, 1e-4f);
    // The height is dropped so that the angle is measured on the ground plane.
    const Vector3 flat{s.x, 0.0f, s.z};
    EXPECT_NEAR(Vector3::signedAngle(Vector3::back(), flat, Vector3::up()), c.expectedTurn, 0.5f);
    // The agent's proposed position must be shifted by the same small step as its velocity, here
    // taken relative to the body, which has not moved yet.
    const Vector3 proposed = agent(*me).nextPosition() - me->transform().position();
    EXPECT_NEAR(proposed.x, s.x, 2e-3f);
    EXPECT_NEAR(proposed.z, s.z, 2e-3f);
    EXPECT_TRUE(triggerSet(animator(*me), c.stepFired));
}

// The draws 10 and 11 sit on either side of the switch, 0 and 99 near the ends of the range.
INSTANTIATE_TEST_SUITE_P(Draws, StepAsideTest,
                         ::testing::Values(StepAsideCase{0, -15.0f, "step_left"},
                                           StepAsideCase{10, -15.0f, "step_left"},
                                           StepAsideCase{11, 15.0f, "step_right"},
                                           StepAsideCase{99, 15.0f, "step_right"}),
                         [](const ::testing::TestParamInfo<StepAsideCase>& info) {
                             return "k" + std::to_string(info.param.draw);
                         });

// Each round breaks one condition and keeps the other. First the other person has a different name
// but is on layer 0; then the layer is right but the name is the same as mine, which counts as
// myself. Neither may cause a draw, a change of velocity or a ban on walking.
TEST_F(StepAsideTest, OnlySomeoneElseOnMyOwnLayerCounts) {
    for (const bool sameLayer : {false, true}) {
        const std::string otherName = sameLayer ? "Me" : "Other";
        SCOPED_TRACE(otherName);
        world.clearSceneObjects();
        setUpPair(otherName, sameLayer);
        nav(*me).fixedUpdate();
        EXPECT_TRUE(nav(*me).podeAndar);
        EXPECT_EQ(Random::drawCount(), 0u);
        EXPECT_EQ(agent(*me).velocity(), (Vector3{0.0f, 0.0f, 1.0f}));
    }
}

// Someone stands in the way, so a look ahead would use a random draw as it does for a walker. The
// count of zero shows there was none, and podeAndar, put to false beforehand, shows that
// fixedUpdate leaves the flag alone for a standing person.
TEST_F(StepAsideTest, StandingPeopleDoNotLookAhead) {
    setUpPair();
    nav(*me).stopMoving();
    nav(*me).podeAndar = false;
    nav(*me).fixedUpdate();
    EXPECT_FALSE(nav(*me).podeAndar);
    EXPECT_EQ(Random::drawCount(), 0u);
}

// --- late step -------------------------------------------------------------------------------

struct RayCase {
    // The posts to place and the turn to expect. NaN stands for a full stop because every ordinary
    // number, zero included, is a valid turn; it has to be tested with isnan, since NaN does not
    // equal itself.
    const char* name;
    bool ahead, right, left;
    float expectedTurn;  // degrees from +z; NaN: stopped
};

// With RAIO 0.5 the rays reach 0.625. The front post starts at z = 0.40, well within that. The
// right post spans x 0.15 to 0.35 and z 0.3 to 0.5: a ray at 30 degrees is at x = 0.23 when z is
// 0.4 and hits it, while the straight ray at x = 0 passes by.
class LateStepTest : public NavigationTest, public ::testing::WithParamInterface<RayCase> {
  protected:
    // Posts 1 m up, within 1.25 r of the origin: straight ahead, and 30 degrees to either side.
    void place(bool ahead, bool right, bool left) {
        if (ahead) addBox("Ahead", {0.0f, 1.0f, 0.45f}, {0.1f, 0.5f, 0.1f}, false);
        if (right) addBox("Right", {0.25f, 1.0f, 0.4f}, {0.2f, 0.5f, 0.2f}, false);
        if (left) addBox("Left", {-0.25f, 1.0f, 0.4f}, {0.2f, 0.5f, 0.2f}, false);
    }
};

TEST_P(LateStepTest, RaysAheadTurnTheAgentToTheClearSideKeepingItsSpeed) {
    const RayCase c = GetParam();
    place(c.ahead, c.right, c.left);
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    n.startWalking();
    // Set by hand, because no physics step runs between startWalking and lateUpdate that could
    // decide it.
    n.podeAndar = true;
    const Vector3 v{0.0f, 0.0f, 1.4f};
    agent(walker).setVelocity(v);
    n.lateUpdate();

    const Vector3 after = agent(walker).velocity();
    // With every way blocked the agent is stopped, its velocity cleared and the playback slowed to
    // 0.9. There is no direction left to measure, so the checks on the turn are skipped.
    if (std::isnan(c.expectedTurn)) {
        EXPECT_TRUE(agent(walker).isStopped());
        EXPECT_EQ(after, Vector3::zero());
        EXPECT_FLOAT_EQ(animator(walker).speed(), 0.9f);
        return;
    }
    EXPECT_FALSE(agent(walker).isStopped());
    // The velocity is turned, not rebuilt: 1.4 m/s going in must come out as 1.4 m/s.
    EXPECT_NEAR(after.magnitude(), 1.4f, 1e-4f);
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), after, Vector3::up()), c.expectedTurn,
                1e-2f);
    EXPECT_FLOAT_EQ(animator(walker).speed(), 1.0f);
}

// The straight ray decides first: posts at the sides alone change nothing. Once the front is
// blocked the right side is tried before the left, so a single post ahead gives +30 and the left
// is taken when the right is blocked too.
INSTANTIATE_TEST_SUITE_P(Posts, LateStepTest,
                         ::testing::Values(RayCase{"clear", false, false, false, 0.0f},
                                           RayCase{"sidesOnly", false, true, true, 0.0f},
                                           RayCase{"ahead", true, false, false, 30.0f},
                                           RayCase{"aheadAndRight", true, true, false, -30.0f},
                                           RayCase{"aheadAndLeft", true, false, true, 30.0f},
                                           RayCase{"allBlocked", true, true, true,
                                                   std::numeric_limits<float>::quiet_NaN()}),
                         [](const ::testing::TestParamInfo<RayCase>& info) {
                             return std::string(info.param.name);
                         });

// The same posts as the aheadAndRight case, but after 100 seconds of play. If the turned velocity
// were scaled by the time since the start, it would be about a hundred times too long here, while
// a test at the very beginning could miss it.
TEST_F(LateStepTest, RedirectedVelocityDoesNotGrowWithTheTimeOfPlay) {
    place(true, true, false);
    WalkerAI& walker = standingPerson();
    world.setFrameStep(0.25f);
    world.runFor(100.0);
    ASSERT_GE(world.time().time, 100.0);
    Navigation& n = nav(walker);
    n.startWalking();
    n.podeAndar = true;
    agent(walker).setVelocity({0.0f, 0.0f, 1.4f});
    n.lateUpdate();
    const Vector3 after = agent(walker).velocity();
    EXPECT_NEAR(after.magnitude(), 1.4f, 1e-4f);
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), after, Vector3::up()), -30.0f, 1e-2f);
}

TEST_F(NavigationTest, LateStepCapsThePlaybackSpeedAtOne) {
    WalkerAI& walker = standingPerson();
    animator(walker).setSpeed(1.3f);
    nav(walker).lateUpdate();
    EXPECT_FLOAT_EQ(animator(walker).speed(), 1.0f);
}

// The body faces +z throughout, as lateUpdate is the one step called. A velocity 20 degrees to the
// right is within the limit and fires nothing; 40 degrees is beyond it and asks for a step to the
// right.
TEST_F(NavigationTest, LateStepTurnsTheBodyTowardAVelocityMoreThanThirtyDegreesOff) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    n.startWalking();
    n.podeAndar = true;
    Animator& an = animator(walker);
    for (const bool wide : {false, true}) {
        clearSteps(an);
        const float degrees = wide ? 40.0f : 20.0f;
        agent(walker).setVelocity(Quaternion::angleAxis(degrees, Vector3::up()) * Vector3{0, 0, 1});
        n.lateUpdate();
        EXPECT_EQ(triggerSet(an, "step_right"), wide) << degrees;
        EXPECT_FALSE(triggerSet(an, "step_left"));
    }
}

// A slow playback speed of 0.2 calls for a step while podeAndar is true. The nothingToDo trigger
// is the fallback for a controller that has no step_right parameter, so it must stay unset with
// the normal one.
TEST_F(NavigationTest, ASlowWalkerStepsOrIsToldItHasNothingToDo) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    Animator& an = animator(walker);
    n.startWalking();
    n.podeAndar = true;
    an.setSpeed(0.2f);
    n.lateUpdate();
    EXPECT_TRUE(triggerSet(an, "step_right"));
    EXPECT_FALSE(triggerSet(an, "nothingToDo"));

    clearSteps(an);
    // The same walker without leave to walk must not step, which shows that the flag is part of
    // the condition.
    n.podeAndar = false;
    n.lateUpdate();
    EXPECT_FALSE(triggerSet(an, "step_right"));

    // A controller without turning steps.
    const auto plain = AnimatorController::fromJson("plain", nlohmann::json::parse(R"({
        "parameters": [{"name": "nothingToDo", "type": "trigger"},
                       {"name": "walk", "type": "bool"},
                       {"name": "value_WalkingSpeed", "type": "float"}],
        "clips": [{"name": "Idle", "length": 1.0, "loop": true}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Idle"}]}]})"));
    ASSERT_NE(plain, nullptr);
    an.setRuntimeAnimatorController(plain);
    EXPECT_FALSE(Navigation::ContainsParam(an, "step_right"));
    // The flag and the slow speed are put back as in the first part, so the controller without
    // turning steps is the difference that leads to nothingToDo.
    n.podeAndar = true;
    an.setSpeed(0.2f);
    n.lateUpdate();
    EXPECT_TRUE(an.getBool("nothingToDo"));
}

// --- mesh check and recovery -----------------------------------------------------------------

class OutsideMeshTest : public NavigationTest {
  protected:
    // A 20 m ground; the person stands near its +x edge and then leaves it.
    WalkerAI& personOffTheEdge() {
        addGround(20.0f);
        buildMesh();
        WalkerAI& walker = addPerson("Person", {8.0f, 0.0f, 0.0f});
        world.runFrames(2);
        // The edge of a 20 m ground lies at x = 10, so the body is now 3 m outside. Only the
        // transform is moved; the agent is not warped along with it.
        walker.transform().setPosition({13.0f, 0.0f, 0.0f});
        return walker;
    }
};

// Every correction stores the point it moved the body to. The fifth one fills the list, and when
// the five points agree the mode changes to OUTSIDE_NAVMESH; after four the person is still
// walking.
TEST_F(OutsideMeshTest, FiveCorrectionsOntoOnePointMeanStuck) {
    WalkerAI& walker = personOffTheEdge();
    Navigation& n = nav(walker);
    n.startWalking();
    for (int i = 1; i <= 5; ++i) {
        // The body has to be put outside again in each round, because the correction before has
        // just brought it back to the edge.
        walker.transform().setPosition({13.0f, 0.0f, 0.0f});
        n.fixThoseOutsideNavmesh();
        EXPECT_EQ(n.indexListaCorrigidos, i);
        EXPECT_LT(walker.transform().position().x, 10.5f);
        EXPECT_EQ(n.locomotionMode, i < 5 ? Mode::MODE_WALKING : Mode::OUTSIDE_NAVMESH);
    }
    // A copy taken before the sixth correction, to compare the list with afterwards.
    const auto stored = n.listaPontosCorrigidos;
    EXPECT_EQ(stored[4], walker.transform().position());

    // The sixth correction stores nothing and starts the list again.
    walker.transform().setPosition({13.0f, 0.0f, 0.0f});
    n.fixThoseOutsideNavmesh();
    // With the list full, this call just sets the index back to 0. The old points stay in place
    // and are overwritten by later corrections.
    EXPECT_EQ(n.indexListaCorrigidos, 0);
    EXPECT_EQ(n.listaPontosCorrigidos, stored);
}

TEST_F(OutsideMeshTest, CorrectionsOntoTwoPointsDoNotMeanStuck) {
    WalkerAI& walker = personOffTheEdge();
    Navigation& n = nav(walker);
    n.startWalking();
    for (int i = 1; i <= 5; ++i) {
        // The body is put at the same spot each time, yet the stored points differ because the
        // agent alternates between z = -3 and z = 3: the correction depends on where the agent
        // stands. The list fills up, but its points do not agree, so the mode stays walking.
        agent(walker).warp({8.0f, 0.0f, i % 2 == 0 ? 3.0f : -3.0f});
        walker.transform().setPosition({13.0f, 0.0f, 0.0f});
        n.fixThoseOutsideNavmesh();
    }
    EXPECT_EQ(n.indexListaCorrigidos, 5);
    EXPECT_EQ(n.locomotionMode, Mode::MODE_WALKING);
    EXPECT_FALSE(Vector3::approximately(n.listaPontosCorrigidos[0], n.listaPontosCorrigidos[1]));
}

// The check answers false for the call in which it finds the body outside, even though that same
// call already brings it back. A caller has to ask again to see true.
TEST_F(OutsideMeshTest, MeshCheckSnapsABodyOffTheMeshBackOntoItsEdge) {
    WalkerAI& walker = personOffTheEdge();
    Navigation& n = nav(walker);
    agent(walker).setDestination({0.0f, 0.0f, 5.0f});
    EXPECT_FALSE(n.verifyPositionInNavmesh());
    EXPECT_FALSE(n.inNavMesh);
    EXPECT_EQ(n.indexListaCorrigidos, 1);
    EXPECT_LT(walker.transform().position().x, 10.5f);
    // The destination must survive the correction. A path may still be under calculation at this
    // moment, so a pending one counts as well.
    EXPECT_TRUE(agent(walker).hasPath() || agent(walker).pathPending());

    const Vector3 onMesh{0.0f, 0.0f, 0.0f};
    walker.transform().setPosition(onMesh);
    EXPECT_TRUE(n.verifyPositionInNavmesh());
    EXPECT_EQ(walker.transform().position(), onMesh);
    // A check that succeeds neither moves the body nor touches the list: the one stored correction
    // is still counted.
    EXPECT_EQ(n.indexListaCorrigidos, 1);
}

// Without a mesh there is no edge to go to. The correction must then give up without moving the
// body or counting a point, or failed attempts would fill the list.
TEST_F(NavigationTest, NoEdgeFoundLeavesTheBodyAndTheListAlone) {
    WalkerAI& walker = addPerson("Person", {3.0f, 0.0f, 0.0f});  // no mesh at all
    world.runFrames(2);
    nav(walker).fixThoseOutsideNavmesh();
    EXPECT_EQ(nav(walker).indexListaCorrigidos, 0);
    EXPECT_EQ(walker.transform().position(), (Vector3{3.0f, 0.0f, 0.0f}));
}

TEST_F(NavigationTest, AWalkerWithNoMeshUnderItsAgentAsksToQuit) {
    WalkerAI& walker = addPerson("Person", Vector3::zero());  // no mesh at all
    world.runFrames(2);
    nav(walker).startWalking();
    world.runFrames(3);
    EXPECT_TRUE(
        Debug::contains("Please define a navmesh! / Place the population anchors on the soil"));
    // The message has to be the first error captured, so the cause is not buried under later ones.
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Error).front(),
              "Please define a navmesh! / Place the population anchors on the soil");
    EXPECT_TRUE(Application::quitRequested());
}

// A position that is not a number makes the frame step throw. The update must catch it, log it and
// stay usable, so the second call fails and logs in the same way instead of ending the run.
TEST_F(NavigationTest, AFailureInTheFrameStepIsLoggedAndTriedAgainNextFrame) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    n.startWalking();
    walker.transform().setPosition({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
    for (int frame = 1; frame <= 2; ++frame) {
        // Set again in each round, so that whatever the failed step left in the flag does not keep
        // the second one from being tried.
        n.podeAndar = true;
        n.update();
        EXPECT_EQ(Debug::count("Erro exception"), static_cast<std::size_t>(frame));
    }
    const auto exceptions = Debug::capturedTexts(LogLevel::Exception);
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_NE(exceptions[0].find("not a number"), std::string::npos);
    // The exception comes first, then the line that follows it.
    const auto& log = Debug::captured();
    // Guards the index just below, which reaches back two entries from the end of the log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].level, LogLevel::Exception);
    EXPECT_EQ(log.back().text, "Erro exception");
}

// --- stop and restart ------------------------------------------------------------------------

TEST_F(NavigationTest, StopAndRestartSendsTheAgentOnAgain) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    NavMeshAgent& a = agent(walker);
    ASSERT_TRUE(a.setDestination({5.0f, 0.0f, 5.0f}));
    // The agent has a destination but is held. stopAndRestart must release it and keep it on its
    // way; as the path may not be ready at once, a pending one is accepted.
    a.setIsStopped(true);
    clearSteps(animator(walker));
    n.stopAndRestart();
    EXPECT_FALSE(a.isStopped());
    EXPECT_TRUE(a.hasPath() || a.pathPending());
    EXPECT_TRUE(triggerSet(animator(walker), "step_right"));
}

// The person stands at z = 3 facing +z, so that the destination of an agent that was never sent
// anywhere, the origin, is away from the body and exactly behind it.
TEST_F(NavigationTest, StopAndRestartWithNowhereToGoStandsWithTheRestartAnimation) {
    WalkerAI& walker = standingPerson({0.0f, 0.0f, 3.0f});
    Navigation& n = nav(walker);
    Animator& an = animator(walker);
    ASSERT_EQ(agent(walker).destination(), Vector3::zero());
    clearSteps(an);
    n.stopAndRestart();
    EXPECT_TRUE(agent(walker).isStopped());
    // Zero seconds are enough for the requested animation to take effect. It may be current
    // already or still be the target of a transition, so both states are looked at.
    an.update(0.0f);
    const bool restarting = an.getCurrentAnimatorStateInfo(0).isName("Base Layer.Restart") ||
                            an.getNextAnimatorStateInfo(0).isName("Base Layer.Restart");
    EXPECT_TRUE(restarting);
    // The no-destination point (the origin) lies straight behind: a turning step.
    EXPECT_TRUE(triggerSet(an, "step_left"));
}

// --- coupling --------------------------------------------------------------------------------

struct PlaybackCase {
    // Size of the velocity in units of the minimum speed, so that the limits can be read as plain
    // factors.
    float velocityOverMinimum;  // |velocity| / VELOCIDADE_MINIMA (0.001); 500 is RAIO
    Mode mode;
    float expected;  // playback speed; negative: unchanged
};

// Sets the smoothed offset by hand so that moveGajo arrives at a chosen velocity, then reads the
// playback speed it picked.
class MoveGajoTest : public NavigationTest, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(MoveGajoTest, PlaybackSpeedFollowsTheBodySpaceVelocity) {
    const PlaybackCase c = GetParam();
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    Animator& an = animator(walker);
    ASSERT_TRUE(agent(walker).setDestination({0.0f, 0.0f, 10.0f}));
    // A step of 0.125 is exact in binary, which keeps the smoothing arithmetic free of rounding;
    // one frame is run so that deltaTime takes this value.
    world.setFrameStep(0.125f);
    world.step();
    ASSERT_FLOAT_EQ(world.time().deltaTime, 0.125f);
    ASSERT_GT(agent(walker).remainingDistance(), n.RAIO);
    if (c.mode == Mode::MODE_WALKING)
        n.startWalking();
    else
        n.startRunning();
    // 0.7 is none of the speeds expected in the table, so a case that should leave the speed alone
    // can be told from one that sets it.
    an.setSpeed(0.7f);

    // The body where the agent is: the offset is zero, so with t = 0.125 / 0.25 the smoothed
    // offset halves and the velocity is 4 times the offset held before.
    walker.transform().setPosition(agent(walker).nextPosition());
    // For a factor of 500 this holds 500 * 0.001 / 4 = 0.125. Smoothing halves it to 0.0625, and
    // divided by the frame time of 0.125 that gives a velocity of 0.5, which equals RAIO.
    n.smoothDeltaPosition = {c.velocityOverMinimum * n.VELOCIDADE_MINIMA / 4.0f, 0.0f};
    n.moveGajo();
    EXPECT_FLOAT_EQ(n.velocity.x, c.velocityOverMinimum * n.VELOCIDADE_MINIMA);
    EXPECT_FLOAT_EQ(an.getFloat("velx"), n.velocity.x);
    EXPECT_FLOAT_EQ(an.getFloat("vely"), 0.0f);
    EXPECT_FLOAT_EQ(an.speed(), c.expected < 0.0f ? 0.7f : c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, MoveGajoTest,
    ::testing::Values(PlaybackCase{0.5f, Mode::MODE_WALKING, 0.05f},
                      PlaybackCase{1.0f, Mode::MODE_WALKING, 0.1f},
                      PlaybackCase{1.5f, Mode::MODE_WALKING, 0.1f},
                      PlaybackCase{2.0f, Mode::MODE_WALKING, 0.15f},
                      PlaybackCase{500.0f, Mode::MODE_WALKING, 1.0f},
                      PlaybackCase{499.0f, Mode::MODE_WALKING, 0.15f},
                      PlaybackCase{4.0f, Mode::MODE_RUNNING, 0.004f},
                      PlaybackCase{1000.0f, Mode::MODE_RUNNING, -1.0f},
                      PlaybackCase{0.5f, Mode::MODE_RUNNING, -1.0f}),
    [](const ::testing::TestParamInfo<PlaybackCase>& info) {
        return std::string(info.param.mode == Mode::MODE_WALKING ? "walking" : "running") + "_" +
               std::to_string(static_cast<int>(info.param.velocityOverMinimum * 10)) +
               "tenthsOfMinimum";
    });

TEST_F(NavigationTest, MoveGajoPullsALeadingAgentBackTowardTheBody) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    NavMeshAgent& a = agent(walker);
    ASSERT_TRUE(a.setDestination({0.0f, 0.0f, 10.0f}));
    world.step();
    n.startWalking();
    n.podeAndar = true;
    const Vector3 body = walker.transform().position();
    a.setNextPosition(body + Vector3{0.0f, 0.0f, 2.0f});
    // The lead is read back instead of assumed to be 2 m, since the agent may not accept the
    // proposed point exactly.
    const Vector3 lead = a.nextPosition() - body;
    n.smoothDeltaPosition = {0.0f, 1.0f};  // already far ahead
    n.moveGajo();
    const Vector3 pulled = a.nextPosition() - body;
    // The agent keeps 9 percent of its lead: 2 m shrinks to about 0.18 m. The agent is brought to
    // the body, not the body to the agent, and the person may go on walking.
    EXPECT_NEAR(pulled.z, 0.09f * lead.z, 0.02f);
    EXPECT_TRUE(n.podeAndar);
}

TEST_F(NavigationTest, MoveGajoStepsWhenTheAgentHasCaughtUpWithTheBody) {
    WalkerAI& walker = standingPerson();
    Navigation& n = nav(walker);
    ASSERT_TRUE(agent(walker).setDestination({0.0f, 0.0f, 10.0f}));
    world.step();
    n.startWalking();
    n.podeAndar = true;
    // Body and agent in one place, together with a smoothed offset of zero, give a velocity of
    // zero. The walk is then ended and a turning step fired in its place.
    walker.transform().setPosition(agent(walker).nextPosition());
    n.smoothDeltaPosition = {0.0f, 0.0f};
    clearSteps(animator(walker));
    n.moveGajo();
    EXPECT_FALSE(n.podeAndar);
    EXPECT_TRUE(triggerSet(animator(walker), "step_right"));
    EXPECT_FALSE(animator(walker).getBool("walk"));
}

// --- root motion -----------------------------------------------------------------------------

class RootMotionTest : public NavigationTest {
  protected:
    // Walks the controller into its forward walk without moving the body.
    void walkInPlace(WalkerAI& walker) {
        // The animator is updated directly instead of through a world frame. The short updates
        // give the controller time to enter its walk, and the long one at the end adds the root
        // travel that the test needs.
        Animator& an = animator(walker);
        nav(walker).startWalking();
        an.setFloat("vely", 1.4f);
        for (int i = 0; i < 5; ++i) an.update(0.1f);
        an.update(0.5f);
    }
};

// The animation decides where the body goes on the plane, the mesh how high it stands: x and z
// must match the root position, y the sampled ground below it.
TEST_F(RootMotionTest, TheAnimationMovesTheBodyAlongTheMesh) {
    WalkerAI& walker = standingPerson();
    walkInPlace(walker);
    const Vector3 root = animator(walker).rootPosition();
    ASSERT_GT(root.z, 0.5f);
    nav(walker).onAnimatorMove();
    NavMeshHit ground;
    ASSERT_TRUE(world.service<NavMesh>().samplePosition(root, 1.0f, NavMesh::AllAreas, ground));
    const Vector3 body = walker.transform().position();
    EXPECT_FLOAT_EQ(body.x, root.x);
    EXPECT_FLOAT_EQ(body.z, root.z);
    EXPECT_FLOAT_EQ(body.y, ground.position.y);
}

// Takes away one condition at a time from a person who would otherwise be moved: the mode, the
// walking speed parameter, or a mesh near the root position.
TEST_F(RootMotionTest, TheBodyStaysWhereNothingAllowsItToMove) {
    enum class Why { Stopped, NoWalkingSpeed, NoMeshNear };
    for (const Why why : {Why::Stopped, Why::NoWalkingSpeed, Why::NoMeshNear}) {
        world.clearSceneObjects();
        WalkerAI& walker = standingPerson();
        walkInPlace(walker);
        if (why == Why::Stopped) nav(walker).locomotionMode = Mode::MODE_STOPPED;
        if (why == Why::NoWalkingSpeed) animator(walker).setFloat("value_WalkingSpeed", 0.0f);
        if (why == Why::NoMeshNear) {
            // Lifted 3 m above the ground, then updated once more so that the root position is
            // taken from up there. The position to compare with is read after this, so the lift
            // itself does not count as movement.
            walker.transform().setPosition({0.0f, 3.0f, 0.0f});
            animator(walker).update(0.5f);
        }
        const Vector3 before = walker.transform().position();
        nav(walker).onAnimatorMove();
        EXPECT_EQ(walker.transform().position(), before) << static_cast<int>(why);
    }
}

// --- restarting a stopped citizen ----------------------------------------------------------

class CitizenRestartTest : public NavigationTest {
  protected:
    // The state and the behaviour are in place before init hands the citizen to the walker, so the
    // walker never sees it half built. The citizen owns the behaviour, which is given a reference
    // back to it.
    crowd::GajoCitizen& makeCitizen(WalkerAI& walker) {
        auto& citizen = walker.gameObject().addComponent<crowd::GajoCitizen>();
        citizen.iEstado = crowd::GajoCitizen::GajoState::VIVO;
        citizen.behavior = std::make_unique<crowd::BehaviorAI>(citizen);
        walker.init(citizen);
        return citizen;
    }
};

TEST_F(CitizenRestartTest, AStoppedCitizenNotInALinkWalksOn) {
    // The first case meets every condition: a citizen, not interacting, with podeAndar true. Each
    // of the others breaks exactly one of them and must stay stopped.
    struct Case {
        bool citizen;
        bool interacting;
        bool podeAndar;
        Mode expected;
    };
    for (const Case c :
         {Case{true, false, true, Mode::MODE_WALKING}, Case{true, true, true, Mode::MODE_STOPPED},
          Case{true, false, false, Mode::MODE_STOPPED},
          Case{false, false, true, Mode::MODE_STOPPED}}) {
        world.clearSceneObjects();
        WalkerAI& walker = standingPerson();
        if (c.citizen) makeCitizen(walker).behavior->Interacao()->isInteracting = c.interacting;
        Navigation& n = nav(walker);
        n.podeAndar = c.podeAndar;
        n.update();
        EXPECT_EQ(n.locomotionMode, c.expected) << c.citizen << c.interacting << c.podeAndar;
    }
}

TEST_F(CitizenRestartTest, ACitizenWhoseDestinationLiesBehindTakesATurningStep) {
    WalkerAI& walker = standingPerson();
    // Interacting keeps the stopped citizen from walking on, as the test above shows, so update is
    // left with the question of turning.
    makeCitizen(walker).behavior->Interacao()->isInteracting = true;
    ASSERT_TRUE(agent(walker).setDestination({0.0f, 0.0f, -8.0f}));
    clearSteps(animator(walker));
    nav(walker).update();
    // Straight behind is the limit between left and right, where a tiny deviation decides, so
    // either step is accepted.
    EXPECT_TRUE(triggerSet(animator(walker), "step_left") ||
                triggerSet(animator(walker), "step_right"));

    clearSteps(animator(walker));
    // This destination is about 7 degrees off the way the body faces, too little to call for a
    // step.
    ASSERT_TRUE(agent(walker).setDestination({1.0f, 0.0f, 8.0f}));
    nav(walker).update();
    EXPECT_FALSE(triggerSet(animator(walker), "step_left") ||
                 triggerSet(animator(walker), "step_right"));
}

// --- a walk across the yard ------------------------------------------------------------------

TEST_F(NavigationTest, APersonSentThirtyMetresAcrossAWallWalksAroundItAndArrives) {
    addGround(40.0f);
    // A wall 2 m thick and 12 m long across the straight line, cut out of the mesh and solid.
    addBox("Wall", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 12.0f}, true);
    buildMesh();
    const Vector3 start{-15.0f, 0.0f, 0.0f};
    const Vector3 goal{15.0f, 0.0f, 0.0f};
    WalkerAI& walker = addPerson("Walker", start);
    walker.transform().setRotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
    world.runFrames(2);
    walker.target(goal);
    nav(walker).startWalking();
    const float stoppingDistance = nav(walker).PERTO_MAS_DIALOGO_SER_POSSIVEL;

    const NavMesh& mesh = world.service<NavMesh>();
    // Body centre to the wall's faces (negative inside), and the body's distance from the mesh.
    const auto clearanceFromWall = [](const Vector3& p) {
        // The wall reaches 1 m from its centre along x and 6 m along z. At (0, 0, 6.5) the two
        // distances are -1 and 0.5, and the larger one, 0.5, is the clearance. Past a corner this
        // gives less than the true distance (1 instead of 1.41 at (2, 0, 7)), so it errs on the
        // strict side.
        return std::max(std::abs(p.x) - 1.0f, std::abs(p.z) - 6.0f);
    };
    const auto offMesh = [&mesh](const Vector3& p) {
        NavMeshHit hit;
        // No mesh within half a metre returns a huge distance, which is certain to break the limit
        // of 0.15 checked at the end.
        if (!mesh.samplePosition(p, 0.5f, NavMesh::AllAreas, hit)) return 1e9f;
        return Vector3::distance(p, hit.position);
    };
    // Negative means not arrived yet. It keeps the loop going, for at most 60 seconds of world
    // time, and makes the assertion after it fail if the goal was never reached.
    double arrivedAfter = -1.0;
    float leastClearance = 1e9f;
    float mostOffMesh = 0.0f;
    const double started = world.time().time;
    while (arrivedAfter < 0.0 && world.time().time - started < 60.0) {
        world.step();
        const Vector3 p = walker.transform().position();
        leastClearance = std::min(leastClearance, clearanceFromWall(p));
        mostOffMesh = std::max(mostOffMesh, offMesh(p));
        if (Vector3::distance(p, goal) <= stoppingDistance)
            arrivedAfter = world.time().time - started;
    }
    ASSERT_GT(arrivedAfter, 0.0) << walker.transform().position().toString();
    // About 33 m around the wall's end at a walk of 1.4 m/s.
    EXPECT_GT(arrivedAfter, 30.0 / 1.4);
    // The straight 30 m would take 21.4 s, so arriving sooner would mean going through the wall.
    // The way round needs about 23.6 s, and 30 percent on top for turning and slowing down allows
    // 30.6 s.
    EXPECT_LT(arrivedAfter, 33.0 / 1.4 * 1.3);
    // The capsule (radius 0.2) never touched the wall, and the body kept to the mesh.
    EXPECT_GT(leastClearance, 0.2f);
    EXPECT_LT(mostOffMesh, 0.15f);

    // Arrived, the person stays there.
    for (int second = 0; second < 10; ++second) {
        world.runFor(1.0);
        EXPECT_LT(Vector3::distance(walker.transform().position(), goal), stoppingDistance + 0.1f);
    }
}

// Bools, floats and integers go back to false and zero, but a trigger that is set stays set. Code
// that wants a clean start for the steps must reset those triggers itself, as clearSteps does.
TEST_F(NavigationTest, ResetParametersPutsEveryValueBackButLeavesTriggers) {
    WalkerAI& walker = standingPerson();
    Animator& an = animator(walker);
    an.setBool("walk", true);
    an.setFloat("velx", 3.0f);
    an.setInteger("action", 5);
    an.setTrigger("step_right");
    Navigation::ResetParameters(an);
    EXPECT_FALSE(an.getBool("walk"));
    EXPECT_FLOAT_EQ(an.getFloat("velx"), 0.0f);
    EXPECT_EQ(an.getInteger("action"), 0);
    EXPECT_TRUE(an.getBool("step_right"));
}
