/*
 * Checks that the animation step gives bit for bit the same result on 2, 4 and 8 threads as on
 * one. A run seeds the random generator, builds 300 animated bodies and steps a world for 240
 * frames, storing a FrameRecord after each. Driver changes a body's inputs before the animation
 * step, while Dice, Neighbour and Mover draw random numbers and change animators from inside it.
 * Because they all draw from one generator, a callback that ran out of order would shift the later
 * draws and show up in the records. The scenarios choose which of these disturbances take part.
 */
#include "platform/anim/animation_system.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_override_controller.hpp"
#include "platform/anim/state_behaviour_registry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/transform.hpp"
#include "platform/threads/threads.hpp"
#include "tests/support/world_test.hpp"

namespace platform {
namespace {

// Two layers; transitions on every kind of parameter, exit times, fades, a blend tree and an
// any-state transition; behaviours on some states.
constexpr const char* kTwoLayerController = R"({
  "parameters": [
    {"name": "walk", "type": "bool"},
    {"name": "go", "type": "trigger"},
    {"name": "mood", "type": "int"},
    {"name": "pace", "type": "float"},
    {"name": "velx", "type": "float"},
    {"name": "vely", "type": "float"}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Walk", "length": 0.8, "loop": true, "forward": 1.5},
    {"name": "Turn", "length": 0.4, "turnRate": 90},
    {"name": "Side", "length": 1, "loop": true, "sideways": 2},
    {"name": "Wave", "length": 0.5, "forward": 0.2}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Walk", "conditions": [{"parameter": "walk", "mode": "If"}], "duration": 0.2},
        {"to": "Turn", "conditions": [{"parameter": "go", "mode": "If"}], "duration": 0}]},
      {"name": "Walk", "clip": "Walk", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "walk", "mode": "IfNot"}],
         "duration": 0.3, "fixedDuration": false},
        {"to": "Blend", "conditions": [{"parameter": "pace", "mode": "Greater", "threshold": 0.6}],
         "duration": 0.1}]},
      {"name": "Turn", "clip": "Turn", "behaviours": ["Dice"], "transitions": [
        {"to": "Idle", "exitTime": 1, "duration": 0}]},
      {"name": "Blend", "blendTree": {"parameters": ["velx", "vely"], "motions": [
        {"clip": "Idle", "position": [0, 0]},
        {"clip": "Walk", "position": [0, 1.5]},
        {"clip": "Side", "position": [2, 0]}]}, "transitions": [
        {"to": "Walk", "conditions": [{"parameter": "pace", "mode": "Less", "threshold": 0.3}],
         "duration": 0.1}]},
      {"name": "Wave", "clip": "Wave", "behaviours": ["Dice", "Neighbour"], "transitions": [
        {"to": "Idle", "exitTime": 0.9, "duration": 0.05}]}
    ],
    "anyStateTransitions": [
      {"to": "Wave", "conditions": [{"parameter": "mood", "mode": "Equals", "threshold": 3}],
       "duration": 0.1, "canTransitionToSelf": false}]
  }, {
    "name": "Upper",
    "states": [
      {"name": "Rest", "clip": "Idle", "transitions": [
        {"to": "Nod", "conditions": [{"parameter": "walk", "mode": "If"},
                                     {"parameter": "mood", "mode": "Less", "threshold": 2}],
         "duration": 0.1}]},
      {"name": "Nod", "clip": "Wave", "behaviours": ["Dice"], "transitions": [
        {"to": "Rest", "exitTime": 1, "duration": 0}]}
    ]
  }]
})";

// What a scenario lets the bodies do, besides playing their controller.
struct Scenario {
    const char* name;
    bool driveTriggers;   // frame updates also fire "go" and set "mood"
    bool editNeighbours;  // callbacks change the next body's animator and pose mid-step
    bool swapClips;       // bodies share an override whose clips a callback swaps mid-step
    bool mixClocks;       // unscaled and physics clocks, and bodies switched off and on
};

// The animators of the running scenario, in the order they were made.
std::vector<Animator*>& bodies() {
    // The pointers are not owned: the bodies belong to the world of the current run. run() empties
    // the list before filling it, so it must not be read between the end of one world and the next
    // run.
    static std::vector<Animator*> list;
    return list;
}
std::shared_ptr<AnimatorOverrideController>& sharedOverride() {
    // Shared by the bodies that use an override and by the callback that swaps its clips, so one
    // swap reaches all of them at once.
    static std::shared_ptr<AnimatorOverrideController> o;
    return o;
}
// What a callback swaps into the override's slots.
std::shared_ptr<const AnimationClip> hop() {
    // The clip differs clearly from what it replaces: it lasts 0.3 where Walk lasts 0.8 and Side
    // 1, and it turns while it moves. A body that used the wrong clip for a frame therefore
    // differs in its recorded length or motion.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Hop";
    clip->length = 0.3f;
    clip->loop = true;
    clip->forward = 3.0f;
    clip->turnRate = -40.0f;
    return clip;
}

// Gives the body made right after this one, or null for the last body. Callbacks use it to disturb
// an animator whose turn in the step is still to come.
Animator* nextAfter(const Animator& a) {
    auto& list = bodies();
    // Writing i + 1 < size() instead of i < size() - 1 keeps the unsigned count from wrapping when
    // the list is empty.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i] == &a) return list[i + 1];
    return nullptr;
}

// Draws and changes its own animator's parameters on entering and leaving its state.
struct Dice : StateBehaviour {
    void onStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        // A mood of 3 meets the any-state transition to Wave, and pace steers the moves between
        // Walk and Blend, so a draw made here decides later states.
        a.setInteger("mood", Random::range(0, 5));
        a.setFloat("pace", Random::value());
    }
    void onStateExit(Animator& a, const AnimatorStateInfo&, int) override {
        // The draw is made on each exit, whether or not the trigger is set, so the number of draws
        // depends only on the number of callbacks.
        if (Random::value() < 0.3f) a.setTrigger("go");
    }
};

// Changes the next body's animator, mid-step, before its turn.
struct Neighbour : StateBehaviour {
    void onStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        Animator* next = nextAfter(a);
        if (!next) return;
        // These edits reach an animator that may already have been evaluated ahead on another
        // thread. The result must still be as if it had been evaluated after them.
        next->setBool("walk", !next->getBool("walk"));
        next->setSpeed(Random::range(0.5f, 1.5f));
        // Turn carries Dice, so a cross-fade into it can lead to further draws.
        if (Random::value() < 0.5f) next->crossFade("Turn", 0.2f);
    }
};

// Each frame, before the animation step: new inputs drawn for the body's animator.
struct Driver : Component {
    // Off by default. The draws for "go" and "mood" are then skipped too, because && stops before
    // Random::value(); scenarios thus have different random sequences, while the runs of one
    // scenario share theirs.
    bool triggers = false;
    void update() override {
        // Needs an Animator on the same body, which run() adds before the Driver.
        Animator& a = *getComponent<Animator>();
        if (Random::value() < 0.05f) a.setBool("walk", !a.getBool("walk"));
        if (Random::value() < 0.1f) {
            a.setFloat("velx", Random::range(-1.0f, 2.0f));
            a.setFloat("vely", Random::range(0.0f, 2.0f));
            a.setFloat("pace", Random::value());
        }
        if (triggers && Random::value() < 0.03f) a.setTrigger("go");
        if (triggers && Random::value() < 0.02f) a.setInteger("mood", Random::range(0, 5));
    }
};

// Takes the root motion and, mid-step, changes what the next body's evaluation reads.
struct Mover : Component {
    Scenario scenario{};
    void onAnimatorMove() override {
        Animator& a = *getComponent<Animator>();
        transform().setPosition(a.rootPosition());
        transform().setRotation(a.rootRotation());
        Animator* next = nextAfter(a);
        if (!next) return;
        // One draw picks the disturbance, and its bands exclude each other: below 0.05 the next
        // body is moved, from 0.05 to 0.10 it gets "go", up to 0.15 a new pace, up to 0.18 a jump
        // into Blend and up to 0.20 a turn. It is drawn in every scenario, even where no flag uses
        // it.
        const float draw = Random::value();
        if (scenario.editNeighbours) {
            if (draw < 0.05f)
                next->transform().setPosition(next->transform().position() +
                                              Vector3{0.0f, 0.0f, 0.5f});
            else if (draw < 0.10f)
                next->setTrigger("go");
            else if (draw < 0.15f)
                next->setFloat("pace", Random::value());
            else if (draw < 0.18f)
                next->play("Blend", 0, 0.25f);
            else if (draw < 0.20f)
                next->transform().setRotation(Quaternion::euler(0, 45, 0));
        }
        // This takes the top 3 percent of the same draw, so it never coincides with a neighbour
        // edit, which needs a draw below 0.20.
        if (scenario.swapClips && draw > 0.97f) {
            const char* slot = Random::value() < 0.5f ? "Walk" : "Side";
            sharedOverride()->set(slot, Random::value() < 0.5f ? hop() : nullptr);
        }
        // Switches the next body off, or on again if it was off, before its turn in the current
        // step.
        if (scenario.mixClocks && draw > 0.95f) next->setEnabled(!next->enabled());
    }
};

// What every body shows after a frame, as bit patterns: equal only when bit for bit equal.
class FrameRecord {
  public:
    // Takes values of up to four bytes. Vector3 and Quaternion have overloads of their own that
    // pass their floats through here one by one.
    template <class T>
    void add(const T& value) {
        static_assert(sizeof(T) <= sizeof(std::uint32_t));
        // Starting from zero gives the bytes that a smaller type, such as bool, does not fill a
        // fixed value; otherwise equal values could compare as different.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        bits_.push_back(bits);
    }
    void add(const Vector3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const Quaternion& q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
    // Comparing words instead of floats is stricter: 0.0 and -0.0 differ here, and a NaN equals
    // another only with the same bits.
    bool operator==(const FrameRecord&) const = default;

  private:
    std::vector<std::uint32_t> bits_;
};

FrameRecord recordFrame() {
    FrameRecord r;
    // Narrowed to fit one word of the record. The test compares the full count separately at the
    // end of each run.
    r.add(static_cast<std::uint32_t>(Random::drawCount()));
    // Bodies are read in the order they were made and switched-off ones are included, so the
    // records of two runs line up word for word.
    for (Animator* a : bodies()) {
        r.add(a->transform().position());
        r.add(a->transform().rotation());
        r.add(a->deltaPosition());
        r.add(a->deltaRotation());
        r.add(a->speed());
        for (int layer = 0; layer < a->layerCount(); ++layer) {
            const AnimatorStateInfo now = a->getCurrentAnimatorStateInfo(layer);
            r.add(now.fullPathHash);
            r.add(now.normalizedTime);
            r.add(now.length);
            // The time in the next state is recorded as well, so a fade that differs is noticed
            // before it ends.
            r.add(a->getNextAnimatorStateInfo(layer).normalizedTime);
        }
        r.add(a->getBool("walk"));
        r.add(a->getBool("go"));
        r.add(a->getInteger("mood"));
        r.add(a->getFloat("pace"));
    }
    return r;
}

class AnimationSystemThreadsTest : public testing_support::WorldTest,
                                   public ::testing::WithParamInterface<Scenario> {
  protected:
    AnimationSystemThreadsTest() {
        // The controller's JSON refers to these behaviours by name, so they are registered before
        // it is read.
        StateBehaviourRegistry::add<Dice>("Dice");
        StateBehaviourRegistry::add<Neighbour>("Neighbour");
        controller_ = AnimatorController::fromJson("threads", nlohmann::json::parse(kTwoLayerController));
    }
    ~AnimationSystemThreadsTest() override {
        bodies().clear();
        sharedOverride().reset();
        // The thread count is class-wide, like the list and the override above, and would
        // otherwise carry the last run's value into other tests.
        Threads::setCount(0);
    }

    // Every frame of a seeded run of the scenario on that many threads.
    std::vector<FrameRecord> run(World& w, int threads) {
        const Scenario s = GetParam();
        Threads::setCount(threads);
        // Seeded before the bodies are made, because their speeds are already drawn from the
        // generator.
        Random::initState(17);
        bodies().clear();
        w.service<AnimationSystem>().setEvaluateAheadFrom(1);
        // A fresh override for each run, so that clips swapped in by the previous run do not carry
        // over.
        sharedOverride() = std::make_shared<AnimatorOverrideController>(controller_);
        // More bodies than a range of the evaluation ahead holds, so it is shared out.
        for (int i = 0; i < 300; ++i) {
            GameObject& body = w.createGameObject("Body" + std::to_string(i));
            body.transform().setPosition({static_cast<float>(i), 0.0f, 0.0f});
            Animator& a = body.addComponent<Animator>();
            // Bodies 0, 3, 6 and so on keep the plain controller, so 200 of the 300 share the
            // override and both kinds sit side by side.
            if (s.swapClips && i % 3 != 0)
                a.setRuntimeAnimatorController(sharedOverride());
            else
                a.setRuntimeAnimatorController(controller_);
            a.setApplyRootMotion(i % 2 == 0);
            a.setSpeed(Random::range(0.5f, 1.5f));
            if (s.mixClocks && i % 5 == 1) a.setUpdateMode(AnimatorUpdateMode::UnscaledTime);
            // A body that matches both rules ends on the physics clock, because this call comes
            // second: 16 leaves 1 when divided by 5 and 2 when divided by 7.
            if (s.mixClocks && i % 7 == 2) a.setUpdateMode(AnimatorUpdateMode::AnimatePhysics);
            body.addComponent<Driver>().triggers = s.driveTriggers;
            // Without disturbances only every fourth body handles its own root motion, which keeps
            // bodies with and without the callback in the mix. Otherwise each body has a Mover, so
            // each but the last can disturb its successor.
            if (s.editNeighbours || s.swapClips || s.mixClocks || i % 4 == 0)
                body.addComponent<Mover>().scenario = s;
            // The list order must be the order of creation, since nextAfter() takes the following
            // entry as the body whose turn comes later.
            bodies().push_back(&a);
        }
        // At half speed the scaled and unscaled clocks drift apart, so a body on the wrong clock
        // shows a different time.
        if (s.mixClocks) w.time().timeScale = 0.5f;
        std::vector<FrameRecord> trace;
        for (int frame = 0; frame < 240; ++frame) {
            w.step();
            trace.push_back(recordFrame());
        }
        return trace;
    }

    // Used by the runs on every thread count, so a run must leave it unchanged for the next one to
    // match.
    std::shared_ptr<AnimatorController> controller_;
};

TEST_P(AnimationSystemThreadsTest, EveryThreadCountGivesTheOneThreadRunFrameByFrame) {
    ASSERT_TRUE(controller_);
    const std::vector<FrameRecord> serial = run(world, 1);
    // Read before the next run seeds the shared generator again.
    const std::uint64_t serialDraws = Random::drawCount();
    for (const int threads : {2, 4, 8}) {
        // A new world for each thread count starts its time and objects afresh, as the one-thread
        // run did.
        World other;
        const std::vector<FrameRecord> parallel = run(other, threads);
        EXPECT_EQ(Random::drawCount(), serialDraws) << threads << " threads";
        ASSERT_EQ(parallel.size(), serial.size());
        // The first differing frame ends the test, as later frames would differ only in
        // consequence. The index counts from 0.
        for (std::size_t f = 0; f < serial.size(); ++f)
            ASSERT_TRUE(parallel[f] == serial[f]) << threads << " threads differ from frame " << f;
    }
}

// The flags stand in the order driveTriggers, editNeighbours, swapClips, mixClocks. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, AnimationSystemThreadsTest,
    ::testing::Values(Scenario{"ParametersSetEachFrame", false, false, false, false},
                      Scenario{"TriggersAndMoodsSetEachFrame", true, false, false, false},
                      Scenario{"CallbacksChangeLaterAnimators", true, true, false, false},
                      Scenario{"OverridesSwapClipsMidStep", true, false, true, false},
                      Scenario{"MixedClocksAndSwitchedOffBodies", true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
