/*
 * Loads the two crowd controllers and tests them at three levels: the names they offer, the way
 * their states are wired to clips and behaviours, and how an Animator moves once it runs them in a
 * World. The parameterised suites repeat the same checks per asset or per interaction case, while
 * the plain tests cover what belongs to one controller. A motion test sets parameters or triggers
 * first, then advances the world, and only then reads the current state and the transform, because
 * nothing changes until the world steps. Class-wide state is reset at the start of a test, before
 * anything is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/state_behaviour_registry.hpp"
#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

// The crowd's two controller assets: what the crowd code reads and writes by name, and
// that their clips really move people.
namespace platform {
namespace {

using Type = AnimatorControllerParameterType;

// Both paths begin with the 19 characters "Folkvale/Animators/"; the test name generators below
// cut that many off, so an asset in another folder would need a different cut.
const char* const kAssets[] = {"Folkvale/Animators/LocomotionController",
                               "Folkvale/Animators/Mercadeiro"};

struct Entry {
    const char* name;
    // The order matters: Bool, Int, Float and Trigger have the values 0 to 3 and index the table
    // of wanted parameter types in the vocabulary test. Layer and State come after them and are
    // handled by their own switch cases, so a new parameter kind must go before Layer and into
    // that table too.
    enum Kind { Bool, Int, Float, Trigger, Layer, State } kind;
};

// The crowd's animation vocabulary: every name the crowd code uses.
const Entry kVocabulary[] = {
    {"walk", Entry::Bool},
    {"run", Entry::Bool},
    {"velx", Entry::Float},
    {"vely", Entry::Float},
    {"value_WalkingSpeed", Entry::Float},
    {"value_MoodArousal", Entry::Float},
    {"step_right", Entry::Trigger},
    {"step_left", Entry::Trigger},
    {"nothingToDo", Entry::Trigger},
    {"interact", Entry::Bool},
    {"frente_a_frente", Entry::Bool},
    {"ataca", Entry::Bool},
    {"mate", Entry::Bool},
    {"noInitiativeWin", Entry::Bool},
    {"noInitiativeLose", Entry::Bool},
    {"initiativeWin", Entry::Bool},
    {"initiativeLose", Entry::Bool},
    {"action", Entry::Int},
    {"Animation_State", Entry::Int},
    {"Num_Mercadeiro", Entry::Int},
    {"Base Layer", Entry::Layer},
    {"Base Layer.Restart", Entry::State},
    {"Base Layer.WalkBack", Entry::State},
    {"turning-right", Entry::State},
    {"turning-left", Entry::State},
    {"Base Layer.turning-right", Entry::State},
    {"Base Layer.turning-left", Entry::State},
    {"Transaction", Entry::State},
};

struct VocabularyCase {
    const char* asset;
    Entry entry;
};

// Builds the cross product, every name for every asset: 2 assets with 28 names give 56 cases. A
// name missing from one controller therefore fails as a case of its own.
std::vector<VocabularyCase> vocabularyCases() {
    std::vector<VocabularyCase> out;
    for (const char* asset : kAssets)
        for (const Entry& e : kVocabulary) out.push_back({asset, e});
    return out;
}

// Accepts the short name or the full path, because the vocabulary uses both: "turning-left"
// matches a state's name, "Base Layer.turning-left" its fullPath. It looks through all layers, not
// just the first.
bool hasState(const AnimatorController& c, const std::string& name) {
    for (const auto& layer : c.layers())
        for (const auto& s : layer.states)
            if (s.name == name || s.fullPath == name) return true;
    return false;
}

class FolkvaleVocabularyTest : public ::testing::TestWithParam<VocabularyCase> {
protected:
    void SetUp() override { resetClassWideState(); }
};

TEST_P(FolkvaleVocabularyTest, ControllerOffersTheName) {
    const VocabularyCase c = GetParam();
    auto controller = Resources::load<AnimatorController>(c.asset);
    ASSERT_TRUE(controller) << c.asset << " does not load";
    // Loading must also be quiet: a controller that loads but logs anything on the way fails here.
    EXPECT_TRUE(Debug::captured().empty());
    const std::string name = c.entry.name;
    switch (c.entry.kind) {
        case Entry::Layer:
            // An ASSERT, since it leaves the test before the next line would index an empty list.
            // The layer must be the first one, not just present, as other tests here read states
            // from layer 0.
            ASSERT_FALSE(controller->layers().empty());
            EXPECT_EQ(controller->layers()[0].name, name);
            break;
        case Entry::State:
            EXPECT_TRUE(hasState(*controller, name));
            break;
        default: {
            // Indexed by Entry::Kind, so it must list the types in the order of that enum: kind
            // Float is 2 and picks Type::Float.
            const Type wanted[] = {Type::Bool, Type::Int, Type::Float, Type::Trigger};
            bool found = false;
            for (const auto& p : controller->parameters()) {
                // The loop goes on after a match, so if a name were declared twice with different
                // types, the wrong one would still be caught.
                if (p.name != name) continue;
                found = true;
                EXPECT_EQ(p.type, wanted[c.entry.kind]);
            }
            EXPECT_TRUE(found);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Both, FolkvaleVocabularyTest, ::testing::ValuesIn(vocabularyCases()),
                         [](const ::testing::TestParamInfo<VocabularyCase>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so the folder is dropped and other characters are
                             // replaced: "Base Layer.WalkBack" in the first asset gives
                             // "LocomotionController_Base_Layer_WalkBack". Two entries that differ
                             // only in punctuation would end up with the same name.
                             std::string n = std::string(info.param.asset).substr(19) + "_" +
                                             info.param.entry.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// State "3" must play clip "state3", and so on for 1 to 8. The ninth clip breaks the pattern: it
// belongs to the state named "Transaction".
TEST(FolkvaleMercadeiro, OffersClipSlotsAndStatesPerAnimationClass) {
    resetClassWideState();
    auto c = Resources::load<AnimatorController>("Folkvale/Animators/Mercadeiro");
    ASSERT_TRUE(c);
    const auto& states = c->layers().at(0).states;
    // Gives three distinct answers, so a failure shows what is wrong: the clip's name, an empty
    // string for a state without a clip (negative index), or "(no state)" when no state has that
    // name.
    auto clipOf = [&](const std::string& state) -> std::string {
        for (const auto& s : states)
            if (s.name == state) return s.clip >= 0 ? c->clips()[s.clip]->name : "";
        return "(no state)";
    };
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_GE(c->clipIndex("state" + std::to_string(n)), 0);
        EXPECT_EQ(clipOf(std::to_string(n)), "state" + std::to_string(n));
    }
    EXPECT_GE(c->clipIndex("state9"), 0);
    EXPECT_EQ(clipOf("Transaction"), "state9");
}

// A worker's controller is swapped in, and reset while it serves, with the worker often on
// its way somewhere: it must start out able to walk (root motion needs a walking speed
// above 0), and a worker that walks shows walking, not its work pose.
TEST(FolkvaleMercadeiro, AWorkerOnItsWayWalksAndShowsItsWorkPoseOnlyStanding) {
    resetClassWideState();
    auto c = Resources::load<AnimatorController>("Folkvale/Animators/Mercadeiro");
    ASSERT_TRUE(c);
    // Checks only the default value; that the parameter exists at all is for the vocabulary test
    // to prove. The walk below never sets it, so it depends on this default.
    for (const auto& p : c->parameters()) {
        if (p.name == "value_WalkingSpeed") {
            EXPECT_GT(p.defaultFloat, 0.0f);
        }
    }

    World world;
    Animator& a = world.createGameObject("Worker").addComponent<Animator>();
    a.setRuntimeAnimatorController(c);
    a.setApplyRootMotion(true);
    // With both numbers at 1 and "walk" off, the controller must settle in the state named "1".
    a.setInteger("Animation_State", 1);
    a.setInteger("Num_Mercadeiro", 1);
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("1")) << "standing: the work pose";

    a.setBool("walk", true);
    a.setFloat("vely", 1.4f);
    world.runFor(1.0);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
    // Position is taken after a full second of walking, so the change from the work pose is over
    // and the next second covers a steady 1.4 m.
    const float z = a.transform().position().z;
    world.runFor(1.0);
    EXPECT_NEAR(a.transform().position().z - z, 1.4f, 0.05f);

    // The two numbers were not touched while walking, so clearing "walk" alone must bring the work
    // pose back.
    a.setBool("walk", false);
    world.runFor(1.0);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("1")) << "arrived: the work pose again";
}

TEST(FolkvaleLocomotion, InteractionStatesCarryResetVariablesInteraction) {
    resetClassWideState();
    for (const char* asset : kAssets) {
        auto c = Resources::load<AnimatorController>(asset);
        ASSERT_TRUE(c);
        int carrying = 0;
        for (const auto& s : c->layers().at(0).states) {
            // A state counts once however often it lists the behaviour. The total must be exactly
            // 16 per asset, so adding or removing an interaction state means changing the number
            // below.
            const bool has = std::find(s.behaviours.begin(), s.behaviours.end(),
                                       "ResetVariablesInteraction") != s.behaviours.end();
            carrying += has ? 1 : 0;
        }
        EXPECT_EQ(carrying, 16) << asset << ": 8 states by \"action\", 8 by the outcome flags";
    }
}

// Stands in for the crowd's behaviour of that name: clears the interaction flags.
struct ClearsInteractionFlags : StateBehaviour {
    // Works on exit, so the flags keep their values while the interaction state plays.
    // "frente_a_frente" and "action" are left as they are; clearing "interact" is enough for the
    // interaction test to end in Idle.
    void onStateExit(Animator& a, const AnimatorStateInfo&, int) override {
        for (const char* flag : {"ataca", "mate", "interact", "noInitiativeWin", "noInitiativeLose",
                                 "initiativeWin", "initiativeLose"})
            a.setBool(flag, false);
    }
};

class FolkvaleMotionTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The reset comes before the World is made, so the new world starts from fresh class-wide
        // state.
        resetClassWideState();
        world = std::make_unique<World>();
    }

    // The animator belongs to the world, so the reference must not be used once that world is
    // gone. The controller is the asset under test, and root motion is on because the tests
    // measure how far the clips carry the body.
    Animator& person(const std::string& name = "Person") {
        GameObject& body = world->createGameObject(name);
        Animator& a = body.addComponent<Animator>();
        a.setRuntimeAnimatorController(Resources::load<AnimatorController>(GetParam()));
        a.setApplyRootMotion(true);
        return a;
    }

    // Metres per second over one second, after the fades have settled.
    float steadySpeed(Animator& a) {
        // This first second is thrown away. The result is a straight-line distance and never
        // negative, so it says nothing about direction; callers check the sign of the movement
        // themselves.
        world->runFor(1.0);
        const Vector3 start = a.transform().position();
        world->runFor(1.0);
        return Vector3::distance(start, a.transform().position());
    }

    // Turns angles above 180 into negative ones, so a left turn reads as -30 and not 330 and can
    // be compared with a tolerance around zero.
    float yaw(const Animator& a) const {
        float y = a.transform().eulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }

    std::unique_ptr<World> world;
};

TEST_P(FolkvaleMotionTest, WalksAboutOnePointFourMetresPerSecondForward) {
    Animator& a = person();
    a.setBool("walk", true);
    a.setFloat("value_WalkingSpeed", 1.0f);
    a.setFloat("vely", 1.4f);
    EXPECT_NEAR(steadySpeed(a), 1.4f, 0.05f);
    EXPECT_NEAR(a.transform().position().x, 0.0f, 1e-3f);
    EXPECT_GT(a.transform().position().z, 0.0f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));

    a.setFloat("vely", 0.7f);  // the blend slows down with the forward parameter
    EXPECT_NEAR(steadySpeed(a), 0.7f, 0.05f);
}

TEST_P(FolkvaleMotionTest, HalfPlaybackSpeedWalksHalfAsFast) {
    Animator& full = person("Full");
    Animator& half = person("Half");
    // Once both walk steadily, 2 s should carry the full-speed person about 2.8 m and this one 1.4
    // m. Distances start from positions taken after the first second, which keeps the fade-in out
    // of the comparison.
    half.setSpeed(0.5f);
    for (Animator* a : {&full, &half}) {
        a->setBool("walk", true);
        a->setFloat("vely", 1.4f);
    }
    world->runFor(1.0);
    const float z0Full = full.transform().position().z;
    const float z0Half = half.transform().position().z;
    world->runFor(2.0);
    EXPECT_NEAR(half.transform().position().z - z0Half,
                (full.transform().position().z - z0Full) / 2.0f, 1e-3f);
}

TEST_P(FolkvaleMotionTest, RunsAboutFourMetresPerSecond) {
    Animator& a = person();
    a.setBool("run", true);
    EXPECT_NEAR(steadySpeed(a), 4.0f, 0.1f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Run"));
}

TEST_P(FolkvaleMotionTest, TurningStepsTurnAboutThirtyDegreesInAQuarterSecond) {
    Animator& a = person();
    world->step();
    a.setTrigger("step_right");
    world->step();
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Base Layer.turning-right"));
    // Taking the transition uses the trigger up; if it stayed set, the step could start again and
    // the "turns once" check would fail.
    EXPECT_FALSE(a.getBool("step_right"));
    world->runFor(0.25);
    EXPECT_NEAR(yaw(a), 30.0f, 1.0f);
    // A normalized time of 1 or more means the turn clip has been played to its end, while the
    // state is still the current one. A quarter second later the controller must be back in Idle
    // with the angle unchanged.
    EXPECT_GE(a.getCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    world->runFor(0.25);
    EXPECT_NEAR(yaw(a), 30.0f, 1.0f) << "one step turns once";
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));

    a.setTrigger("step_left");
    world->runFor(0.5);
    // The left step undoes the right one: 30 - 30 = 0.
    EXPECT_NEAR(yaw(a), 0.0f, 1.0f);
}

TEST_P(FolkvaleMotionTest, TurningStepGoesBackToWalking) {
    Animator& a = person();
    a.setBool("walk", true);
    a.setFloat("vely", 1.4f);
    world->runFor(0.5);
    a.setTrigger("step_left");
    // Leaves time for the quarter-second turn and the way back to Walk. "walk" stays true
    // throughout, so the controller must return there and not to Idle.
    world->runFor(0.6);
    EXPECT_NEAR(yaw(a), -30.0f, 1.0f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
}

TEST_P(FolkvaleMotionTest, WalkBackAndRestartAreReachedByCrossFade) {
    Animator& a = person();
    world->step();
    const int layer = a.getLayerIndex("Base Layer");
    // These states are entered by hash of the full path, without a parameter. The fade is tiny, so
    // two steps are enough for WalkBack to be the current state.
    a.crossFade(Animator::stringToHash("Base Layer.WalkBack"), 0.001f, layer);
    world->step();
    world->step();
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Base Layer.WalkBack"));
    world->runFor(0.3);
    EXPECT_LT(a.transform().position().z, -0.1f) << "the back-off step moves backwards";
    world->runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));

    a.crossFade(Animator::stringToHash("Base Layer.Restart"), 0.1f, layer);
    world->runFor(0.5);
    // Unlike WalkBack, which falls back to Idle by itself, Restart is still current after half a
    // second and is left here by setting "walk".
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Base Layer.Restart"));
    a.setBool("walk", true);
    world->runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
}

INSTANTIATE_TEST_SUITE_P(Both, FolkvaleMotionTest, ::testing::ValuesIn(kAssets),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(19);
                         });

struct InteractionCase {
    const char* name;
    // Set to true in addition to "interact" and "frente_a_frente", which the test sets in every
    // case.
    std::vector<const char*> flags;
    int action;
    const char* state;
};

class FolkvaleInteractionTest : public ::testing::TestWithParam<InteractionCase> {};

TEST_P(FolkvaleInteractionTest, FlagsAndActionChooseTheAnimationAndLeavingItClearsThem) {
    resetClassWideState();
    // Must be registered before the controller is given to the animator: the last test of this
    // suite shows that a missing type is reported at that stage, and the states then run without
    // it.
    StateBehaviourRegistry::add<ClearsInteractionFlags>("ResetVariablesInteraction");
    const InteractionCase c = GetParam();
    World world;
    Animator& a = world.createGameObject("Citizen").addComponent<Animator>();
    a.setRuntimeAnimatorController(
        Resources::load<AnimatorController>("Folkvale/Animators/LocomotionController"));
    a.setBool("interact", true);
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Interact")) << "the pose while turning";

    for (const char* flag : c.flags) a.setBool(flag, true);
    a.setInteger("action", c.action);
    // Flags, action and this one are set with no world step in between, so the controller sees
    // them together when it chooses the state.
    a.setBool("frente_a_frente", true);
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName(c.state));

    world.runFor(4.0);  // plays once through, then the flags are cleared
    for (const char* flag : {"interact", "ataca", "mate", "initiativeWin", "noInitiativeLose"})
        EXPECT_FALSE(a.getBool(flag)) << flag;
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
}

// Pairs of cases show what decides. Action 1 alone gives Rest, but with "ataca" and
// "initiativeWin" it gives AttackInitiativeWin, so the outcome flags beat the number. Action 4
// with "mate" gives AttemptMate, and adding "initiativeWin" turns it into MateInitiativeWin.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolkvaleInteractionTest,
    ::testing::Values(
        InteractionCase{"Rest", {}, 1, "Rest"},
        InteractionCase{"MeetKnown", {"mate"}, 2, "MeetKnown"},
        InteractionCase{"Attack", {"ataca"}, 7, "Attack"},
        InteractionCase{"AttackProducer", {}, 8, "AttackProducer"},
        InteractionCase{
            "OutcomeBeforeAction", {"ataca", "initiativeWin"}, 1, "AttackInitiativeWin"},
        InteractionCase{
            "DefenderLoses", {"ataca", "noInitiativeLose"}, 7, "AttackNoInitiativeLose"},
        InteractionCase{"CourtshipWon", {"mate", "initiativeWin"}, 4, "MateInitiativeWin"},
        // The losing courtship only sets "mate": the action number decides.
        InteractionCase{"CourtshipLost", {"mate"}, 4, "AttemptMate"}),
    [](const ::testing::TestParamInfo<InteractionCase>& info) {
        return std::string(info.param.name);
    });

TEST(FolkvaleLocomotion, UnregisteredResetBehaviourIsReportedOnceAndTheStatesStillRun) {
    resetClassWideState();
    World world;
    auto controller =
        Resources::load<AnimatorController>("Folkvale/Animators/LocomotionController");
    std::vector<Animator*> people;
    for (const char* name : {"A", "B"}) {
        Animator& a = world.createGameObject(name).addComponent<Animator>();
        a.setRuntimeAnimatorController(controller);
        people.push_back(&a);
    }
    // Two animators share one controller in which 16 states name the behaviour, yet one warning is
    // expected, not 2 or 32. It names the first state concerned and is counted before the world
    // has run.
    std::size_t warnings = 0;
    for (const auto& line : Debug::captured())
        if (line.level == LogLevel::Warning &&
            line.text.find("ResetVariablesInteraction") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(Debug::contains(
        "Folkvale/Animators/LocomotionController: state behaviour \"ResetVariablesInteraction\" "
        "(on "
        "\"Base Layer.AttackInitiativeWin\") is not a registered type; its states run without it"));

    Animator& a = *people[0];
    a.setBool("interact", true);
    a.setBool("frente_a_frente", true);
    a.setInteger("action", 2);
    world.runFor(0.5);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("MeetKnown"));
    // Long enough for the clip to play through, as the interaction test does with its behaviour
    // registered. Here "interact" must survive.
    world.runFor(3.0);
    EXPECT_TRUE(a.getBool("interact")) << "nothing cleared the flags";
}

}  // namespace
}  // namespace platform
