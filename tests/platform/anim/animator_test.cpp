/*
 * Runs Animators through transitions, cross-fades, blend trees, root motion and their place in the
 * world's step, mostly against the controller text in kController. A test sets parameters or asks
 * for a state, then advances either the world, which evaluates the animators and moves their
 * bodies, or one animator through update, which computes motion without applying it. Requests made
 * with play and crossFade wait for the next evaluation, so a step or a zero-length update comes
 * before the check. State behaviours report through static storage that the fixture empties.
 * Expected distances rest on frames of 1/60 s.
 */
#include "platform/anim/animator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/animation_system.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/state_behaviour_registry.hpp"
#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

// What state behaviours were told, in order, as "enter Base Layer.Turn" or "exit ...".
std::vector<std::string>& events() {
    // Static because the behaviours are registered by type and named in the controller's JSON, so
    // a test has no instance to hand a vector to.
    static std::vector<std::string> e;
    return e;
}

// State info is matched by name and not asked for one, so the path is found by trying the known
// candidates. A state missing from this list is recorded as "?".
std::string pathOf(const AnimatorStateInfo& s) {
    for (const char* name : {"Base Layer.Idle", "Base Layer.Walk", "Base Layer.Turn",
                             "Base Layer.Blend", "Base Layer.Slow"})
        if (s.isName(name)) return name;
    return "?";
}

struct Recorder : StateBehaviour {
    void onStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        events().push_back("enter " + pathOf(s));
    }
    void onStateExit(Animator& a, const AnimatorStateInfo& s, int) override {
        events().push_back("exit " + pathOf(s));
        exitTimes.push_back(s.normalizedTime);
        // Writes a parameter from inside a callback, so the animator has to accept changes in the
        // middle of its own evaluation.
        a.setBool("walk", false);
    }
    // Counted in plays of the state, not in seconds: 1.0 means the clip ran through once. Shared
    // by all instances and cleared in SetUp.
    static inline std::vector<float> exitTimes;
};

// Most transitions have duration 0, so they complete in the frame that takes them and tests can
// count frames. Slow has the one timed fade, half a second, and holds until n is 7, which its
// default of 3 prevents. No transition leads to Slow or Blend, so tests enter them with play or a
// cross-fade. Turn does not loop and leaves by itself after 0.25 s, having turned 120 * 0.25 = 30
// degrees. Tests also use the order of the states: Turn is index 2.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "walk", "type": "bool"},
    {"name": "go", "type": "trigger"},
    {"name": "velx", "type": "float"},
    {"name": "vely", "type": "float"},
    {"name": "n", "type": "int", "default": 3}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Walk", "length": 1, "loop": true, "forward": 1.5},
    {"name": "Turn", "length": 0.25, "turnRate": 120},
    {"name": "Side", "length": 1, "loop": true, "sideways": 2}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Walk", "conditions": [{"parameter": "walk", "mode": "If"}], "duration": 0},
        {"to": "Turn", "conditions": [{"parameter": "go", "mode": "If"}], "duration": 0}]},
      {"name": "Walk", "clip": "Walk", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "walk", "mode": "IfNot"}], "duration": 0}]},
      {"name": "Turn", "clip": "Turn", "behaviours": ["Recorder"], "transitions": [
        {"to": "Idle", "exitTime": 1, "duration": 0}]},
      {"name": "Slow", "clip": "Walk", "behaviours": ["Recorder"], "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "n", "mode": "Equals", "threshold": 7}],
         "duration": 0.5}]},
      {"name": "Blend", "blendTree": {"parameters": ["velx", "vely"], "motions": [
        {"clip": "Idle", "position": [0, 0]},
        {"clip": "Walk", "position": [0, 1.5]},
        {"clip": "Side", "position": [2, 0]}]}}
    ]
  }]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // The reset comes first, so that what is registered and created afterwards stays in place. The
    // recordings are static and outlive a test, so they are emptied here, and the Recorder type is
    // registered before the controller that names it is read.
    void SetUp() override {
        resetClassWideState();
        StateBehaviourRegistry::add<Recorder>("Recorder");
        events().clear();
        Recorder::exitTimes.clear();
        world = std::make_unique<World>();
        controller = AnimatorController::fromJson("test", nlohmann::json::parse(kController));
        ASSERT_TRUE(controller);
    }

    // The body belongs to the world, so the reference is good only until that object is destroyed.
    // Root motion is switched on to let tests measure playback by how far the transform moves. The
    // animators share one controller but keep their own parameters and state.
    Animator& makeAnimator(const std::string& name = "Body") {
        GameObject& body = world->createGameObject(name);
        Animator& a = body.addComponent<Animator>();
        a.setRuntimeAnimatorController(controller);
        a.setApplyRootMotion(true);
        return a;
    }

    std::unique_ptr<World> world;
    std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorTest, HalfPlaybackSpeedMovesTheBodyHalfAsFar) {
    Animator& full = makeAnimator("Full");
    Animator& half = makeAnimator("Half");
    half.setSpeed(0.5f);
    for (Animator* a : {&full, &half}) a->setBool("walk", true);
    world->runFrames(121);  // the first frame only takes the transition into Walk

    const float fullDistance = full.transform().position().z;
    const float halfDistance = half.transform().position().z;
    // Of the 121 frames, 120 move the body: 2 s at 1.5 m/s is 3 m, and 1.5 m at half speed.
    EXPECT_NEAR(fullDistance, 1.5f * 2.0f, 1e-3f);
    EXPECT_NEAR(halfDistance, fullDistance / 2.0f, 1e-3f);
    EXPECT_NEAR(full.transform().position().x, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, RootMotionFollowsTheBodysRotation) {
    Animator& a = makeAnimator();
    // A quarter turn about y points the body's forward axis along world x, so the 1.5 m walked
    // must show up in x and not in z.
    a.transform().setRotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
    a.setBool("walk", true);
    world->runFrames(61);
    EXPECT_NEAR(a.transform().position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(a.transform().position().z, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    Animator& a = makeAnimator();
    a.setTrigger("go");
    // A pending trigger reads as true through getBool, which is how the tests see whether it has
    // been used up.
    EXPECT_TRUE(a.getBool("go"));
    world->step();
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Turn"));
    EXPECT_FALSE(a.getBool("go"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    Animator& a = makeAnimator();
    a.setBool("walk", true);
    world->step();
    ASSERT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
    a.setTrigger("go");
    world->runFrames(3);  // Walk has no transition on "go"
    EXPECT_TRUE(a.getBool("go"));
    a.setBool("walk", false);
    // Two steps are needed because one evaluation takes one of these transitions: the first
    // reaches Idle, and only the second looks at Idle's own transition on go.
    world->step();  // back to Idle
    world->step();  // Idle takes the trigger
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Base Layer.Turn"));
    EXPECT_FALSE(a.getBool("go"));
    a.setTrigger("go");
    a.resetTrigger("go");
    EXPECT_FALSE(a.getBool("go"));
}

TEST_F(AnimatorTest, BehaviourIsToldWhenItsStateIsLeft) {
    Animator& a = makeAnimator();
    a.setTrigger("go");
    world->step();
    EXPECT_EQ(events(), (std::vector<std::string>{"enter Base Layer.Turn"}));
    world->runFor(0.2);
    EXPECT_EQ(events().size(), 1u) << "Turn plays for 0.25 s";
    // Together with the 0.2 s above this passes Turn's 0.25 s, so its exitTime of 1 is reached and
    // the state is left.
    world->runFor(0.1);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"enter Base Layer.Turn", "exit Base Layer.Turn"}));
    ASSERT_EQ(Recorder::exitTimes.size(), 1u);
    // The exit callback sees the time of the state being left, not of Idle. It may exceed 1
    // because the end of the clip falls between two frames.
    EXPECT_GE(Recorder::exitTimes[0], 1.0f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
}

TEST_F(AnimatorTest, StateIsLeftWhenTheTransitionOutOfItEnds) {
    Animator& a = makeAnimator();
    a.play("Slow");
    world->step();
    ASSERT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Slow"));
    a.setInteger("n", 7);
    world->step();  // the half-second fade to Idle starts
    EXPECT_TRUE(a.isInTransition(0));
    // During the fade Slow still counts as current, so its exit is not reported when the
    // transition starts but when it ends.
    EXPECT_EQ(events(), (std::vector<std::string>{"enter Base Layer.Slow"}));
    world->runFor(0.55);
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"enter Base Layer.Slow", "exit Base Layer.Slow"}));
}

TEST_F(AnimatorTest, CrossFadeReachesItsTargetState) {
    Animator& a = makeAnimator();
    a.setFloat("vely", 1.5f);  // Blend then walks at 1.5 m/s
    // Idle has to be playing first, or there would be nothing to fade from and the request would
    // turn into a plain jump.
    world->step();
    a.crossFade("Blend", 0.5f, 0);  // half of Idle's one second
    EXPECT_FALSE(a.isInTransition(0)) << "takes effect at the next evaluation";
    world->step();
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
    EXPECT_TRUE(a.getNextAnimatorStateInfo(0).isName("Blend"));
    world->runFor(0.25);
    EXPECT_TRUE(a.isInTransition(0));
    // The distance of one frame times 60 gives metres per second. Halfway between Idle at 0 and
    // Blend at 1.5 the mix should be near 0.75, and the wide bounds leave room for the exact
    // frame.
    const float during = a.deltaPosition().z * 60.0f;
    EXPECT_GT(during, 0.3f);
    EXPECT_LT(during, 1.2f) << "root velocity is mixed through the fade";
    world->runFor(0.3);
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Blend"));
    EXPECT_NEAR(a.deltaPosition().z * 60.0f, 1.5f, 1e-3f);
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeTakesSeconds) {
    Animator& a = makeAnimator();
    a.crossFadeInFixedTime("Base Layer.Blend", 0.1f);
    world->step();
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Blend"))
        << "nothing played yet to fade from";
    EXPECT_FALSE(a.isInTransition(0));
    a.play("Idle");
    world->step();
    // The frame that starts the fade already counts towards it: after 6 frames 0.100 s have
    // passed, still short of 0.11, and after 7 frames 0.117 s. A duration of 0.1 would fall right
    // on a frame boundary. The hash of the full path works like the name.
    a.crossFadeInFixedTime(Animator::stringToHash("Base Layer.Blend"), 0.11f);
    world->runFrames(6);
    EXPECT_TRUE(a.isInTransition(0));
    world->runFrames(1);
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Blend"));
}

TEST_F(AnimatorTest, CrossFadeToTheStatePlayingOrBeingFadedToIsIgnored) {
    Animator& a = makeAnimator();
    world->step();
    a.crossFade("Idle", 0.5f);
    world->step();
    EXPECT_FALSE(a.isInTransition(0));
    a.crossFade("Blend", 0.5f);
    world->runFrames(10);
    a.crossFade("Blend", 0.5f);  // asked again while fading, as callers do every frame
    // 10 + 21 frames are 0.517 s, just past the 0.5 s of the first fade. Had the second request
    // restarted it, only 0.35 s would have passed and the fade would still be running.
    world->runFrames(21);
    EXPECT_FALSE(a.isInTransition(0)) << "the first fade ran its course";
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Blend"));
}

TEST_F(AnimatorTest, NormalizedTimeCountsPlaysAndPlayJumps) {
    Animator& a = makeAnimator();
    // Without this, Walk's transition on walk being false would lead straight back to Idle.
    a.setBool("walk", true);
    a.play("Walk", 0, 0.25f);
    a.update(0.0f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    // The whole part of the normalized time counts finished plays of the 1 s clip and the fraction
    // is the place in the current one: 0.25 + 2.5 = 2.75.
    a.update(2.5f);
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 2.75f, 1e-5f);
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).length, 1.0f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).loop);
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).fullPathHash,
              Animator::stringToHash("Base Layer.Walk"));
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).nameHash, Animator::stringToHash("Walk"));
    EXPECT_TRUE(a.transform().position() == Vector3::zero()) << "update alone moves nothing";
}

TEST_F(AnimatorTest, NonLoopingClipStopsMovingAtItsEnd) {
    Animator& a = makeAnimator();
    a.play("Turn");
    a.update(0.0f);
    a.update(0.2f);
    // 120 degrees per second for 0.2 s. The delta covers the last update alone, so the next check
    // expects 0.05 * 120 = 6 degrees and not the sum of 30.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), a.deltaRotation()), 24.0f, 1e-3f);
    a.update(0.2f);  // only 0.05 s of the clip is left
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), a.deltaRotation()), 6.0f, 1e-3f);
    // update leaves the transform unturned, so the root rotation is the body's unchanged rotation
    // plus the latest 6 degrees.
    EXPECT_NEAR(a.rootRotation().eulerAngles().y, 6.0f, 1e-3f);
}

TEST_F(AnimatorTest, OnAnimatorMoveTakesOverApplyingRootMotion) {
    struct HalfMover : Component {
        void onAnimatorMove() override {
            auto* a = getComponent<Animator>();
            ++calls;
            transform().setPosition(transform().position() + a->deltaPosition() * 0.5f);
            // Read after the body has moved by half the delta, yet the target still rests on the
            // position before the callback. It is therefore ahead by the other half, 0.025 / 2 =
            // 0.0125 m.
            lastTarget = a->targetPosition();
        }
        int calls = 0;
        Vector3 lastTarget;
    };
    Animator& a = makeAnimator();
    auto& mover = a.gameObject().addComponent<HalfMover>();
    a.setBool("walk", true);
    world->runFrames(61);
    // The callback also runs in the frame that only takes the transition, so there are 61 calls
    // but 60 frames of movement, and half of 1.5 m is 0.75 m.
    EXPECT_EQ(mover.calls, 61);
    EXPECT_NEAR(a.transform().position().z, 0.75f, 1e-3f) << "only the component moved the body";
    EXPECT_NEAR(mover.lastTarget.z, a.transform().position().z + 0.0125f, 1e-4f);

    // Only an enabled component takes over root motion; once it is disabled the animator moves the
    // body by the full delta again.
    mover.setEnabled(false);
    world->runFrames(60);
    EXPECT_NEAR(a.transform().position().z, 0.75f + 1.5f, 1e-3f) << "the animator applies it again";

    a.setApplyRootMotion(false);
    world->runFrames(60);
    EXPECT_NEAR(a.transform().position().z, 2.25f, 1e-3f);
    EXPECT_NEAR(a.deltaPosition().z, 1.5f / 60.0f, 1e-5f) << "still computed";
}

// The two blend parameters, then the root velocity they should give: sideways along x and forward
// along z.
struct BlendCase {
    float velx, vely;
    float sideways, forward;  // m/s
};

class AnimatorBlendTest : public AnimatorTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(AnimatorBlendTest, BlendTreeMixesRootVelocityFromItsTwoParameters) {
    const BlendCase c = GetParam();
    Animator& a = makeAnimator();
    a.play("Blend");
    a.setFloat("velx", c.velx);
    a.setFloat("vely", c.vely);
    // Enters Blend without using up time, so the next update is 0.1 s of pure blend and dividing
    // by 0.1 gives the velocity.
    a.update(0.0f);
    a.update(0.1f);
    EXPECT_NEAR(a.deltaPosition().x / 0.1f, c.sideways, 1e-4f);
    EXPECT_NEAR(a.deltaPosition().z / 0.1f, c.forward, 1e-4f);
}

// The motions sit at (0, 0) for Idle, (0, 1.5) for Walk and (2, 0) for Side. A vely of 0.75 is
// halfway to Walk, giving half of 1.5 m/s, and a velx of 1 is halfway to Side, giving 1 m/s.
// Points outside take the nearest motion, so 3.0 stays at Walk's speed and -1.0 stands still in
// Idle.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorBlendTest,
                         ::testing::Values(BlendCase{0, 0, 0, 0}, BlendCase{0, 1.5f, 0, 1.5f},
                                           BlendCase{0, 0.75f, 0, 0.75f},
                                           BlendCase{0, 3.0f, 0, 1.5f},  // beyond: the nearest
                                           BlendCase{1.0f, 0, 1.0f, 0}, BlendCase{2.0f, 0, 2.0f, 0},
                                           BlendCase{-1.0f, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the float values.
                             return "case" + std::to_string(info.index);
                         });

TEST_F(AnimatorTest, RebindGoesBackToTheInitialStateAndDefaults) {
    Animator& a = makeAnimator();
    a.setBool("walk", true);
    a.setInteger("n", 9);
    // In Idle the transition on walk is listed first and wins, and Walk does not use go, so the
    // trigger is still pending when rebind has to clear it.
    a.setTrigger("go");
    world->runFrames(10);
    ASSERT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
    a.rebind();
    // No step comes in between: rebind itself puts the animator into the default state at time 0.
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(a.getBool("walk"));
    EXPECT_FALSE(a.getBool("go"));
    EXPECT_EQ(a.getInteger("n"), 3);
}

TEST_F(AnimatorTest, ParametersWithDefaultsAndMissingOnesWarnOnce) {
    Animator& a = makeAnimator();
    ASSERT_EQ(a.parameterCount(), 5);
    EXPECT_EQ(a.parameters()[4].name, "n");
    EXPECT_EQ(a.parameters()[4].type, AnimatorControllerParameterType::Int);
    EXPECT_EQ(a.parameters()[4].defaultInt, 3);
    EXPECT_TRUE(a.hasParameter("velx"));
    EXPECT_TRUE(a.hasParameter(Animator::stringToHash("go")));
    EXPECT_FALSE(a.hasParameter("step_right"));

    a.setFloat(Animator::stringToHash("velx"), 0.5f);
    EXPECT_FLOAT_EQ(a.getFloat("velx"), 0.5f);
    a.setFloat("nope", 1.0f);
    a.setFloat("nope", 2.0f);
    EXPECT_FLOAT_EQ(a.getFloat("nope"), 0.0f);
    // Two writes and a read of the missing parameter yield a single warning, which keeps calls
    // made every frame from flooding the log.
    EXPECT_EQ(Debug::count("Animator on \"Body\": parameter \"nope\" does not exist"), 1u);
    // A write of the wrong type is dropped with a warning instead of being converted, so walk
    // stays false.
    a.setFloat("walk", 1.0f);
    EXPECT_FALSE(a.getBool("walk"));
    EXPECT_TRUE(Debug::contains("Animator on \"Body\": parameter \"walk\" is of another type"));
}

TEST_F(AnimatorTest, LayersByNameAndBadStateNames) {
    Animator& a = makeAnimator();
    EXPECT_EQ(a.layerCount(), 1);
    EXPECT_EQ(a.getLayerIndex("Base Layer"), 0);
    EXPECT_EQ(a.getLayerIndex("Other"), -1);
    EXPECT_EQ(a.getLayerName(0), "Base Layer");
    a.play("Nowhere");
    EXPECT_TRUE(Debug::contains("Animator on \"Body\": state \"Nowhere\" could not be found"));
    // The refused request leaves nothing pending, so this first evaluation enters the default
    // state.
    a.update(0.0f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
}

TEST_F(AnimatorTest, WithoutAControllerNothingRunsOrComplains) {
    GameObject& body = world->createGameObject("Bare");
    Animator& a = body.addComponent<Animator>();
    a.setApplyRootMotion(true);
    a.setBool("walk", true);
    world->runFrames(3);
    EXPECT_EQ(a.layerCount(), 0);
    EXPECT_FALSE(a.hasParameter("walk"));
    // With no controller there is no state to describe, and the info comes back with a hash of 0
    // instead of failing.
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).fullPathHash, 0);
    EXPECT_TRUE(Debug::captured().empty());
}

TEST_F(AnimatorTest, ControllerChangedByABehaviourStopsTheOldEvaluationSafely) {
    struct Swapper : StateBehaviour {
        void onStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
            a.setRuntimeAnimatorController(nullptr);
        }
    };
    StateBehaviourRegistry::add<Swapper>("Swapper");
    auto doc = nlohmann::json::parse(kController);
    // Index 2 is Turn. Behaviours are called in list order, so Swapper removes the controller
    // before Recorder gets its turn, and an empty event list proves that the remaining calls were
    // dropped.
    doc["layers"][0]["states"][2]["behaviours"] = {"Swapper", "Recorder"};
    auto swapping = AnimatorController::fromJson("swapping", doc);
    ASSERT_TRUE(swapping);
    Animator& a = makeAnimator();
    a.setRuntimeAnimatorController(swapping);
    controller.reset();
    a.setTrigger("go");
    // The first frame enters Turn and triggers the swap; the second shows that the animator keeps
    // going without a controller.
    world->runFrames(2);
    EXPECT_FALSE(a.runtimeAnimatorController());
    EXPECT_TRUE(events().empty()) << "the rest of the evaluation was dropped";
}

TEST_F(AnimatorTest, SystemStepsOnlyEnabledAnimatorsOnActiveObjects) {
    Animator& on = makeAnimator("On");
    Animator& off = makeAnimator("Off");
    Animator& hidden = makeAnimator("Hidden");
    for (Animator* a : {&on, &off, &hidden}) a->setBool("walk", true);
    off.setEnabled(false);
    hidden.gameObject().setActive(false);
    world->runFrames(61);
    EXPECT_NEAR(on.transform().position().z, 1.5f, 1e-3f);
    EXPECT_EQ(off.transform().position().z, 0.0f);
    EXPECT_EQ(hidden.transform().position().z, 0.0f);
    EXPECT_TRUE(off.getCurrentAnimatorStateInfo(0).isName("Idle"));
    // Disabled animators and those on inactive objects stay registered and are only passed over
    // when stepping, so all three count.
    EXPECT_EQ(world->service<AnimationSystem>().animatorCount(), 3u);
    world->destroy(on.gameObject());
    // destroy is deferred, so a step has to finish before the count falls.
    world->step();
    EXPECT_EQ(world->service<AnimationSystem>().animatorCount(), 2u);
}

TEST_F(AnimatorTest, AnAnimatorDestroyedAtOnceDuringTheStepIsSkipped) {
    struct DestroysOther : Component {
        void onAnimatorMove() override {
            // Clearing the pointer after the first call keeps later frames from destroying the
            // same object again.
            if (other) world().destroyImmediate(*other);
            other = nullptr;
        }
        GameObject* other = nullptr;
    };
    Animator& first = makeAnimator("First");
    Animator& second = makeAnimator("Second");
    Animator& third = makeAnimator("Third");
    // An animator already stepped goes: the ones after the destroyer must not be skipped.
    second.gameObject().addComponent<DestroysOther>().other = &first.gameObject();
    third.setBool("walk", true);
    // If removing first made the loop pass over third for even one frame, third would start
    // walking a frame late and end at 1.475 m, well outside the tolerance.
    world->runFrames(61);
    EXPECT_EQ(world->service<AnimationSystem>().animatorCount(), 2u);
    EXPECT_NEAR(third.transform().position().z, 1.5f, 1e-3f) << "the others still stepped";
}

TEST_F(AnimatorTest, UpdateModesChooseTheClock) {
    Animator& normal = makeAnimator("Normal");
    Animator& unscaled = makeAnimator("Unscaled");
    Animator& physics = makeAnimator("Physics");
    unscaled.setUpdateMode(AnimatorUpdateMode::UnscaledTime);
    physics.setUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    for (Animator* a : {&normal, &unscaled, &physics}) a->setBool("walk", true);
    world->runFrames(61);
    EXPECT_NEAR(normal.transform().position().z, 1.5f, 1e-3f);
    EXPECT_NEAR(unscaled.transform().position().z, 1.5f, 1e-3f);
    // A physics step covers 1.5 * 0.02 = 0.03 m, so the tolerance of 0.04 m allows for being one
    // step ahead or behind.
    EXPECT_NEAR(physics.transform().position().z, 1.5f, 0.04f) << "in physics steps of 0.02 s";
    world->time().timeScale = 0.5f;
    // At half time scale these 60 frames are 0.5 s of game time but 1 s of unscaled time, hence
    // 0.75 m against 1.5 m.
    world->runFrames(60);
    EXPECT_NEAR(normal.transform().position().z, 1.5f + 0.75f, 1e-3f);
    EXPECT_NEAR(unscaled.transform().position().z, 1.5f + 1.5f, 1e-3f);
    EXPECT_NEAR(physics.transform().position().z, 1.5f + 0.75f, 0.04f);
}

TEST(AnimatorSettings, SceneSettingsNameTheControllerRootMotionAndSpeed) {
    resetClassWideState();
    // The template names its component by a type string, so the types have to be registered before
    // it is instantiated.
    registerComponentTypes();
    World world;
    auto tmpl = ObjectTemplate::fromJson("templates/Person", nlohmann::json::parse(R"({
      "name": "Person",
      "components": [{"type": "Animator", "controller": "Folkvale/Animators/LocomotionController",
                      "applyRootMotion": true, "speed": 0.5}]
    })"));
    ASSERT_TRUE(tmpl);
    Animator* a = world.instantiate(*tmpl).getComponent<Animator>();
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->runtimeAnimatorController());
    EXPECT_EQ(a->runtimeAnimatorController()->name(), "LocomotionController");
    EXPECT_TRUE(a->applyRootMotion());
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    EXPECT_TRUE(a->hasParameter("velx"));

    auto bad = ObjectTemplate::fromJson("templates/Odd", nlohmann::json::parse(R"({
      "name": "Odd", "components": [{"type": "Animator", "controller": "Folkvale/Animators/Nope"}]
    })"));
    // A controller that cannot be loaded costs only the controller: the component is still created
    // and the error is logged.
    Animator* b = world.instantiate(*bad).getComponent<Animator>();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->runtimeAnimatorController());
    // Looks through all captured lines for the text, so neither its prefix nor other messages
    // around it matter.
    bool reported = false;
    for (const auto& line : Debug::captured())
        reported = reported || line.text.find(
                                   "\"controller\" names a controller that cannot be "
                                   "loaded: \"Folkvale/Animators/Nope\"") != std::string::npos;
    EXPECT_TRUE(reported);
}


TEST_F(AnimatorTest, AnimatorsStepInTheOrderTheyCameAfterOthersGo) {
    struct Records : Component {
        void onAnimatorMove() override { order->push_back(gameObject().name()); }
        // Points at the test's own vector and must be set before the first step, as the callback
        // writes through it unchecked.
        std::vector<std::string>* order = nullptr;
    };
    std::vector<std::string> order;
    const auto make = [&](const std::string& name) {
        Animator& a = makeAnimator(name);
        a.gameObject().addComponent<Records>().order = &order;
        return &a.gameObject();
    };
    std::vector<GameObject*> bodies;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) bodies.push_back(make(name));
    world->step();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));

    // Gone at once and at the frame's end, before and after the first one still there;
    // one made meanwhile comes last.
    world->destroyImmediate(*bodies[1]);
    // E goes at the end of the coming frame, while B is already gone, so both kinds of removal
    // happen around the same step.
    world->destroy(*bodies[4]);
    world->step();
    make("G");
    world->destroyImmediate(*bodies[0]);
    // The step above recorded names too; only the order of the last step is compared.
    order.clear();
    world->step();
    EXPECT_EQ(order, (std::vector<std::string>{"C", "D", "F", "G"}));
    // Six were made at first, B, E and A were destroyed and G was added: 6 - 3 + 1 = 4.
    EXPECT_EQ(world->service<AnimationSystem>().animatorCount(), 4u);
}

}  // namespace
}  // namespace platform
