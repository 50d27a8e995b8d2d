/*
 * Checks that an override controller swaps clips by slot name while keeping the states of the
 * controller it wraps. The fixture's controller has two clips, whose names become the slots, and
 * makeClip builds the replacements. Some tests query the override directly; others hand it to an
 * Animator in a World and read the outcome from state lengths and distance moved. The last test
 * takes a controller from the assets through a worker's sequence of states, where order matters
 * because each phase starts from the state the previous one left.
 */
#include "platform/anim/animator_override_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

// The clip loops and moves at forward metres per second, so a test can tell which clip plays from
// the state's length or the distance covered.
std::shared_ptr<const AnimationClip> makeClip(const char* name, float length, float forward) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = true;
    c->forward = forward;
    return c;
}

class AnimatorOverrideControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetClassWideState();
        controller = AnimatorController::fromJson("Work", nlohmann::json::parse(R"({
          "clips": [{"name": "state1", "length": 2, "loop": true},
                    {"name": "state9", "length": 2, "loop": true}],
          "layers": [{"name": "Base Layer", "states": [
            {"name": "1", "clip": "state1"}, {"name": "Transaction", "clip": "state9"}]}]
        })"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // controller without checking it again.
        ASSERT_TRUE(controller);
    }
    std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorOverrideControllerTest, SlotsAreNamedAfterTheControllersClips) {
    AnimatorOverrideController o(controller);
    EXPECT_EQ(o.slotNames(), (std::vector<std::string>{"state1", "state9"}));
    EXPECT_EQ(o.get("state1"), controller->clips()[0]) << "the original until overridden";
    EXPECT_EQ(o.controller(), controller.get());
    auto hammer = makeClip("Hammering", 0.5f, 0.0f);
    EXPECT_TRUE(o.set("state1", hammer));
    EXPECT_EQ(o.get("state1"), hammer);
    // Slots can also be reached by index, in the order of the controller's clips, so 0 is state1.
    EXPECT_EQ(o.clip(0), hammer.get());
    EXPECT_EQ(o.animationClips()[0], hammer);
    EXPECT_EQ(o.overridesCount(), 1);
    EXPECT_FALSE(o.set("state3", hammer));
    EXPECT_TRUE(Debug::contains("Animator override of \"Work\": there is no clip slot \"state3\""));
    // A null clip removes the override instead of leaving the slot empty: the original returns and
    // the count drops from 1 to 0.
    EXPECT_TRUE(o.set("state1", nullptr));
    EXPECT_EQ(o.get("state1"), controller->clips()[0]);
    EXPECT_EQ(o.overridesCount(), 0);
}

TEST_F(AnimatorOverrideControllerTest, AnimatorPlaysTheSlotsClipAndSeesLaterChanges) {
    World world;
    Animator& a = world.createGameObject("Worker").addComponent<Animator>();
    a.setApplyRootMotion(true);
    auto o = std::make_shared<AnimatorOverrideController>(controller);
    o->set("state1", makeClip("Carry", 1.0f, 1.0f));
    a.setRuntimeAnimatorController(o);
    // Enters the first state without time passing, so the 60 frames that follow are one full
    // second of Carry at 1 m/s.
    a.update(0.0f);
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).length, 1.0f);
    world.runFrames(60);
    EXPECT_NEAR(a.transform().position().z, 1.0f, 1e-3f);

    // The animator is not given the override again and must notice the swap by itself. The next
    // second at -0.5 m/s takes z from 1.0 back to 0.5.
    o->set("state1", makeClip("Sweep", 4.0f, -0.5f));
    world.runFrames(60);
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).length, 4.0f);
    EXPECT_NEAR(a.transform().position().z, 0.5f, 1e-3f);
}

TEST_F(AnimatorOverrideControllerTest, OverrideOfAnOverrideStartsFromItsSwaps) {
    auto first = std::make_shared<AnimatorOverrideController>(controller);
    auto carry = makeClip("Carry", 1.0f, 1.0f);
    first->set("state9", carry);
    // Built after the swap on first, so it takes that swap over, while controller() reports the
    // underlying controller and not first.
    AnimatorOverrideController second(first);
    EXPECT_EQ(second.get("state9"), carry);
    EXPECT_EQ(second.overridesCount(), 1);
    EXPECT_EQ(second.controller(), controller.get());

    AnimatorOverrideController none(nullptr);
    EXPECT_EQ(none.controller(), nullptr);
    EXPECT_TRUE(Debug::contains("Animator override: it needs a controller to override"));
    World world;
    Animator& a = world.createGameObject("W").addComponent<Animator>();
    // This animator had no controller before, so what it keeps after the refusal is null.
    a.setRuntimeAnimatorController(std::make_shared<AnimatorOverrideController>(nullptr));
    EXPECT_FALSE(a.runtimeAnimatorController()) << "refused, and the animator keeps what it had";
}

// What a worker does with the workers' controller: its class's slot and the transaction slot
// get the worker's own clips, and the class number's state plays them.
TEST(AnimatorOverrideMercadeiro, WorkerClipsPlayInTheClassStateAndTheTransaction) {
    resetClassWideState();
    World world;
    Animator& a = world.createGameObject("Worker").addComponent<Animator>();
    a.setRuntimeAnimatorController(
        Resources::load<AnimatorController>("Folkvale/Animators/Mercadeiro"));
    auto o = std::make_shared<AnimatorOverrideController>(a.runtimeAnimatorController());
    EXPECT_TRUE(o->set("state3", makeClip("Kneading", 3.5f, 0.0f)));
    EXPECT_TRUE(o->set("state9", makeClip("Selling", 1.25f, 0.0f)));
    a.setRuntimeAnimatorController(o);
    a.update(0.0f);
    a.setInteger("Animation_State", 1);
    a.setInteger("Num_Mercadeiro", 3);
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("3"));
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).length, 3.5f);

    a.setInteger("Animation_State", 2);  // off to the delivery point
    a.setBool("walk", true);
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));

    a.setBool("walk", false);
    // Jumps to the state by name, with no parameter having to lead there.
    a.play("Transaction");
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Transaction"));
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).length, 1.25f);

    // This also puts the parameters back to their defaults, so the 2 written to Animation_State
    // above no longer steers the states.
    a.rebind();  // serving a customer starts from the initial state
    a.setInteger("Num_Mercadeiro", 0);
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
}

}  // namespace
}  // namespace platform
