/*
 * Plays the locomotion controller on an otherwise bare animator and checks what becomes of its
 * parameters when an interaction state is left. Each test starts from reset class-wide state and a
 * fresh world, sets parameters, steps the world until a named state plays, and then compares flags
 * while the state runs or after it ends. Parameters have to be set before the steps that should
 * react to them.
 */
#include "crowd/locomotion/reset_variables_interaction.hpp"

#include <gtest/gtest.h>

#include <string>

#include "crowd/class_wide.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/state_behaviour_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

namespace crowd {
namespace {

constexpr const char* kCleared[] = {
    "ataca",         "mate",          "interact", "noInitiativeWin", "noInitiativeLose",
    "initiativeWin", "initiativeLose"};

class ResetVariablesInteractionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Class-wide state is not tied to the fixture's world, so it is reset here before each
        // test.
        resetClassWideState();
        registerComponentTypes();
    }

    platform::Animator& person() {
        platform::Animator& a = world.createGameObject("Person").addComponent<platform::Animator>();
        a.setRuntimeAnimatorController(platform::Resources::load<platform::AnimatorController>(
            "Folkvale/Animators/LocomotionController"));
        return a;
    }

    // Frames until the base layer plays the state, at most the given seconds.
    bool runUntilIn(platform::Animator& a, const std::string& state, double seconds) {
        // The limit is in game time, and the state is looked at only after a step, so even a state
        // that is already playing costs one frame.
        const double end = world.time().time + seconds;
        while (world.time().time < end) {
            world.step();
            if (a.getCurrentAnimatorStateInfo(0).isName(state)) return true;
        }
        return false;
    }

    platform::World world;
};

TEST_F(ResetVariablesInteractionTest, IsTheBehaviourTheControllerNames) {
    EXPECT_TRUE(platform::StateBehaviourRegistry::has("ResetVariablesInteraction"));
    person();
    world.step();
    EXPECT_EQ(platform::Debug::captured().size(), 0u) << "no state runs without its behaviour";
}

TEST_F(ResetVariablesInteractionTest, LeavingAnInteractionStateClearsTheSevenFlagsOnly) {
    platform::Animator& a = person();
    a.setBool("interact", true);
    a.setBool("frente_a_frente", true);
    a.setBool("ataca", true);
    a.setBool("initiativeWin", true);
    ASSERT_TRUE(runUntilIn(a, "AttackInitiativeWin", 2.0));
    // Raised only once the state plays, so that the exit has seven true flags to clear; "walk",
    // "action" and the earlier "frente_a_frente" are the controls that must survive it.
    for (const char* flag : kCleared) a.setBool(flag, true);
    a.setBool("walk", true);
    a.setInteger("action", 7);

    ASSERT_TRUE(runUntilIn(a, "Interact", 4.0)) << "the clip plays through and goes back";
    for (const char* flag : kCleared) EXPECT_FALSE(a.getBool(flag)) << flag;
    EXPECT_TRUE(a.getBool("frente_a_frente"));
    EXPECT_TRUE(a.getBool("walk"));
    EXPECT_EQ(a.getInteger("action"), 7);
}

TEST_F(ResetVariablesInteractionTest, FlagsSetWhileTheStatePlaysStayUntilItIsLeft) {
    platform::Animator& a = person();
    a.setBool("interact", true);
    a.setBool("frente_a_frente", true);
    a.setInteger("action", 1);
    ASSERT_TRUE(runUntilIn(a, "Rest", 2.0));
    a.setBool("mate", true);
    world.runFor(1.0);  // the rest clip lasts 3 s
    // One second is short of the clip's three; without this check the flags below could be read
    // after the exit and prove nothing.
    ASSERT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Rest"));
    EXPECT_TRUE(a.getBool("mate"));
    EXPECT_TRUE(a.getBool("interact"));
}

}  // namespace
}  // namespace crowd
