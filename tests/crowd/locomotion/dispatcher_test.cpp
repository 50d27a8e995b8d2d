#include "crowd/locomotion/dispatcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/behaviour/markov_template.hpp"
#include "crowd/population/global.hpp"
#include "platform/core/debug.hpp"
#include "tests/crowd/locomotion/link_test_support.hpp"

namespace crowd {
namespace {

using platform::Vector3;
using Link = InteractionHandler::InteractionState;
using Mode = Navigation::LocomotionMode;

constexpr float kUnset = -12345.0f;

// Notes, every frame after the routines, which citizens ran a behaviour tick (each tick
// writes the mood's arousal into the controller) and the interval in force right after it.
class TickRecorder : public platform::Component {
  public:
    struct Tick {
        int frame;
        float interval;
        float arousal;
    };

    void watch(GajoCitizen& g) {
        watched.emplace_back(&g);
        ticks.emplace_back();
        g.walker->Animacao()->setFloat("value_MoodArousal", kUnset);
    }

    void lateUpdate() override {
        for (std::size_t i = 0; i < watched.size(); ++i) {
            GajoCitizen* g = watched[i].get();
            if (!g || !g->walker) continue;
            platform::Animator& anim = *g->walker->Animacao();
            const float arousal = anim.getFloat("value_MoodArousal");
            if (arousal == kUnset) continue;
            ticks[i].push_back({time().frameCount, g->behavior->dispatcherSpeed, arousal});
            anim.setFloat("value_MoodArousal", kUnset);
        }
    }

    std::vector<int> frames(std::size_t i) const {
        std::vector<int> out;
        for (const Tick& t : ticks[i]) out.push_back(t.frame);
        return out;
    }

    std::vector<platform::Ref<GajoCitizen>> watched;
    std::vector<std::vector<Tick>> ticks;
};

class DispatcherTest : public link_test::LinkScene {
  protected:
    void SetUp() override {
        LinkScene::SetUp();
        world.setFrameStep(0.01f);  // frame k ends at k / 100 s
        recorder = &world.createGameObject("Recorder").addComponent<TickRecorder>();
    }

    // Steps until the end of the given frame.
    void runToFrame(int frame) {
        while (world.time().frameCount < frame) world.step();
    }

    // Out of its link, without a partner, walking again.
    void expectLinkEnded(GajoCitizen& g) {
        SCOPED_TRACE(g.gameObject().name());
        EXPECT_EQ(handler(g).interactionState, Link::NEPIA);
        EXPECT_FALSE(handler(g).isInteracting);
        EXPECT_EQ(handler(g).interactingPartner(), nullptr);
        EXPECT_FALSE(controller(g).getBool("interact"));
        EXPECT_EQ(navigationOf(g).locomotionMode, Mode::MODE_WALKING);
    }

    TickRecorder* recorder = nullptr;
};

TEST_F(DispatcherTest, TheLoopTicksASecondAfterItStartsThenAfterEachPauseAndAFrame) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    EXPECT_TRUE(dispatcherOf(a).isDispatcherActive) << "from the loop's first step";
    EXPECT_EQ(dispatcherOf(a).owner(), &a);
    EXPECT_TRUE(a.behavior->dispatcherRoutine.running());
    recorder->watch(a);
    // The tick writes the arousal before its emotional update moves the mood.
    const float arousal = a.behavior->psy->mood.y;
    runToFrame(125);
    // 0.09 s pauses end on the ninth frame; the loop waits one more before the next tick.
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100, 110, 120}));
    EXPECT_FLOAT_EQ(recorder->ticks[0][0].arousal, arousal);

    // A new interval set during a pause counts from the pause after the next tick.
    a.behavior->dispatcherSpeed = 0.25f;
    runToFrame(160);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100, 110, 120, 130, 156}));
}

TEST_F(DispatcherTest, ALinkIsHeldForItsIntervalThenEndedOnBothSides) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0}, 0.0f);
    GajoCitizen& b = addCitizen("B", {0, 0, 1.2f}, 180.0f);
    recorder->watch(a);
    recorder->watch(b);
    runToFrame(105);  // both ticked at 100 and pause until 109
    // The partner is put one state below the initiator: from 1, at rest, whose tick leaves
    // the interval alone.
    a.behavior->myMarkov->currentState = 1;
    a.startInteraction(b, 3.0f);
    a.behavior->myMarkov->currentState = 0;

    runToFrame(409);
    EXPECT_EQ(handler(a).interactionState, Link::WANTS_TO_GET_LINK);
    EXPECT_EQ(handler(b).interactionState, Link::WANTS_TO_GET_LINK);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100})) << "no ticks while linking";
    EXPECT_EQ(recorder->frames(1), (std::vector<int>{100}));

    // Each loop read the link at 110 and waited 3 s.
    runToFrame(410);
    EXPECT_EQ(handler(a).interactionState, Link::IN_LINK);
    EXPECT_EQ(handler(b).interactionState, Link::IN_LINK);

    // The first loop to get there ends it for both; the other ticks again at once.
    runToFrame(411);
    for (GajoCitizen* g : {&a, &b}) expectLinkEnded(*g);
    EXPECT_EQ(recorder->frames(1), (std::vector<int>{100, 411}));
    EXPECT_FLOAT_EQ(recorder->ticks[1][1].interval, Global::normalDispatcherInterval);

    // The loop that ended it waits a second and a frame, then ticks at the normal interval.
    runToFrame(600);
    ASSERT_GE(recorder->ticks[0].size(), 3u);
    EXPECT_EQ(recorder->ticks[0][1].frame, 512);
    EXPECT_FLOAT_EQ(recorder->ticks[0][1].interval, 0.5f);
}

// Two citizens in heat, not hungry, 1.2 apart and facing each other, with one genome that
// makes each the other's mate and not its prey. A starts wanting a mate.
TEST_F(DispatcherTest, TimelineOfAnUndisturbedCourtshipLink) {
    MarkovTemplate().init();
    GajoCitizen& a = addCitizen("A", {0, 0, 0}, 0.0f);
    GajoCitizen& b = addCitizen("B", {0, 0, 1.2f}, 180.0f);
    std::vector<int> genome(42, 0);
    genome[10] = genome[11] = genome[12] = 1;  // genes 13 to 15 stay 0
    for (GajoCitizen* g : {&a, &b}) {
        *g->blueprint->dna = genome;
        g->metabolism->energy = 1000.0f;
        g->metabolism->gajoFomeEnergyThereshold = 10.0f;
        g->metabolism->connectedness = 0.0f;
        g->metabolism->connectednessLevelForSuccessThreshold = 10.0f;
    }
    ASSERT_TRUE(BehaviorAI::isMate(a.blueprint->dna, b.blueprint->dna));
    ASSERT_FALSE(BehaviorAI::isPrey(a.blueprint->dna, b.blueprint->dna));
    a.behavior->myMarkov->currentState = 4;
    recorder->watch(a);
    recorder->watch(b);

    // A's first tick, a second after its creation: it courts B, a stranger (state 6).
    runToFrame(100);
    EXPECT_EQ(a.behavior->actionPerformed, 6);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100}));
    EXPECT_TRUE(recorder->frames(1).empty()) << "B's loop found the link and waits";
    for (GajoCitizen* g : {&a, &b}) {
        SCOPED_TRACE(g->gameObject().name());
        EXPECT_EQ(handler(*g).interactionState, Link::WANTS_TO_GET_LINK);
        EXPECT_TRUE(handler(*g).isInteracting);
        EXPECT_TRUE(controller(*g).getBool("interact"));
        EXPECT_EQ(navigationOf(*g).locomotionMode, Mode::MODE_STOPPED);
        // Started twice in the tick, by the courtship and by the appraisal's trial of it,
        // each time for 5 - 2.5 x 0 s: 5 / 1 + 5 / 2.
        EXPECT_EQ(handler(*g).Memoria.numeroInteracoes, 2);
        EXPECT_FLOAT_EQ(handler(*g).Memoria.duracaoMediaInteracoes, 7.5f);
    }
    EXPECT_EQ(handler(a).interactingPartner(), &b);
    EXPECT_EQ(handler(b).interactingPartner(), &a);
    EXPECT_EQ(b.behavior->myMarkov->currentState, 5);
    // The link set both intervals to D = 5; the courtship then set its own to 2.5.
    EXPECT_FLOAT_EQ(b.behavior->dispatcherSpeed, 5.0f);
    EXPECT_FLOAT_EQ(a.behavior->dispatcherSpeed, 2.5f);

    // A pauses 2.5 s after its tick, reads the link a frame later (351) and waits 2.5 s more,
    // to 601; B, which read it at 100, waits D = 5 s, to 600.
    runToFrame(599);
    for (GajoCitizen* g : {&a, &b}) {
        EXPECT_EQ(handler(*g).interactionState, Link::WANTS_TO_GET_LINK);
        EXPECT_TRUE(controller(*g).getBool("frente_a_frente")) << "face to face all along";
    }
    EXPECT_NEAR(Vector3::distance(a.transform().position(), b.transform().position()), 1.2f, 1e-3f);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100}));
    EXPECT_TRUE(recorder->frames(1).empty());
    runToFrame(600);
    EXPECT_EQ(handler(b).interactionState, Link::IN_LINK);
    EXPECT_EQ(handler(a).interactionState, Link::WANTS_TO_GET_LINK);

    // A frame later B's loop ends the link for both, in the frame A's wait ends.
    runToFrame(601);
    for (GajoCitizen* g : {&a, &b}) {
        SCOPED_TRACE(g->gameObject().name());
        expectLinkEnded(*g);
        EXPECT_FALSE(controller(*g).getBool("frente_a_frente"));
        EXPECT_FLOAT_EQ(g->behavior->dispatcherSpeed, 0.5f);
    }

    // A ticks again at once; B's loop waits a second and a frame, into A's next link.
    runToFrame(602);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100, 602}));
    EXPECT_EQ(a.behavior->actionPerformed, 7) << "the courtship goes on to mating";
    EXPECT_EQ(handler(b).interactionState, Link::WANTS_TO_GET_LINK);
    runToFrame(701);
    EXPECT_TRUE(recorder->frames(1).empty());
}

TEST_F(DispatcherTest, NeitherAStopNorANewIntervalCutsTheLinkWaitShort) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0}, 0.0f);
    GajoCitizen& b = addCitizen("B", {0, 0, 1.2f}, 180.0f);
    recorder->watch(a);
    runToFrame(105);
    a.startInteraction(b, 3.0f);
    runToFrame(200);
    a.behavior->dispatcherSpeed = 0.1f;  // read when the wait began: 3 s
    runToFrame(300);
    handler(a).stop();
    EXPECT_EQ(handler(a).interactionState, Link::NEPIA);

    runToFrame(409);
    EXPECT_EQ(handler(a).interactionState, Link::NEPIA);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100}));
    runToFrame(410);
    EXPECT_EQ(handler(a).interactionState, Link::IN_LINK) << "whatever it was by then";
    walkerOf(a).target({0, 0, 0});
    runToFrame(411);
    EXPECT_EQ(handler(a).interactionState, Link::NEPIA);
    EXPECT_LT(Vector3::distance(walkerOf(a).target(), walkerOf(a).preferedPosition), 0.5f)
        << "stopped once more: sent to its preferred position again";
    runToFrame(520);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100, 512}));
}

TEST_F(DispatcherTest, EndingALinkStopsThePartnerOnlyWhileEngaged) {
    for (bool engaged : {true, false}) {
        SCOPED_TRACE(engaged);
        GajoCitizen& a = addCitizen("A", {0, 0, 0}, 0.0f);
        GajoCitizen& b = addCitizen("B", {0, 0, 1.2f}, 180.0f);
        quiet(b);
        const int start = world.time().frameCount;
        runToFrame(start + 105);  // a's loop pauses after a tick
        a.startInteraction(b, 3.0f);
        handler(a).interactionState = Link::IN_LINK;
        handler(a).isInteracting = engaged;
        runToFrame(start + 111);
        EXPECT_EQ(handler(a).interactionState, Link::NEPIA);
        EXPECT_EQ(handler(b).interactionState, Link::NEPIA) << "reset by a's own stop";
        // Only the partner's own stop drops its partner and sends it walking.
        EXPECT_EQ(handler(b).interactingPartner() == nullptr, engaged);
        EXPECT_EQ(navigationOf(b).locomotionMode == Mode::MODE_WALKING, engaged);
        world.destroy(a.gameObject());
        world.destroy(b.gameObject());
        world.step();
    }
}

TEST_F(DispatcherTest, TheLoopEndsWithoutOwnerAndOnlyWaitsWhileTheOwnerIsNotAlive) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    recorder->watch(a);
    runToFrame(105);
    // Not alive, without its routines stopped (a zombie would be reborn near its target).
    a.iEstado = GajoCitizen::GajoState::DECOMPOS;
    runToFrame(400);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100}));
    EXPECT_TRUE(a.behavior->dispatcherRoutine.running());
    a.iEstado = GajoCitizen::GajoState::VIVO;
    runToFrame(402);
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100, 401}));

    dispatcherOf(a).die();
    EXPECT_FALSE(dispatcherOf(a).isActive());
    EXPECT_EQ(dispatcherOf(a).owner(), nullptr);
    runToFrame(420);
    EXPECT_FALSE(a.behavior->dispatcherRoutine.running());
    EXPECT_EQ(recorder->frames(0), (std::vector<int>{100, 401}));
}

TEST_F(DispatcherTest, DestroyingTheDispatcherEndsItsTickAndTheLoop) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    a.behavior->dispatcherSpeed = 5.0f;
    runToFrame(150);  // ticked at 100, pausing 5 s on the dispatcher
    const platform::Ref<Dispatcher> d(dispatcherOf(a));
    world.destroy(*d);
    world.step();
    EXPECT_FALSE(d);
    world.step();
    EXPECT_FALSE(a.behavior->dispatcherRoutine.running());
}

TEST_F(DispatcherTest, ATickForAnOwnerThatIsNotAliveOnlyPauses) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    quiet(a);
    recorder->watch(a);
    a.iEstado = GajoCitizen::GajoState::ZOMBIE;
    a.behavior->dispatcherSpeed = 0.3f;
    a.behavior->exuberance = 0.0f;
    a.behavior->psy->mood = {0.5f, 0.5f, 0.5f};
    const float digestion = a.metabolism->digestionTime;
    const platform::RoutineHandle tick = dispatcherOf(a).startRoutine(dispatcherOf(a).dispatch());
    runToFrame(29);
    EXPECT_TRUE(tick.running());
    runToFrame(30);
    EXPECT_FALSE(tick.running());
    EXPECT_TRUE(recorder->frames(0).empty());
    EXPECT_FLOAT_EQ(a.behavior->exuberance, 0.0f);
    EXPECT_FLOAT_EQ(a.metabolism->digestionTime, digestion);
}

TEST_F(DispatcherTest, GaitOverlayTable) {
    struct Case {
        Vector3 mood;
        float exuberance;  // kUnset: left as it was
        float relaxation;
    };
    const Case cases[] = {
        {{0.5f, 0.4f, 0.3f}, 0.4f, kUnset},     {{-0.5f, -0.4f, -0.3f}, -0.4f, kUnset},
        {{0.0f, 0.0f, 0.0f}, 0.0f, kUnset},     {{0.5f, -0.4f, 0.3f}, kUnset, -0.4f},
        {{0.5f, 0.0f, 0.3f}, kUnset, 0.0f},     {{-0.5f, 0.4f, -0.3f}, kUnset, 0.4f},
        {{0.0f, 0.4f, 0.0f}, kUnset, 0.4f},     {{0.5f, 0.4f, -0.3f}, kUnset, kUnset},
        {{-0.5f, 0.4f, 0.3f}, kUnset, kUnset},  {{0.5f, -0.4f, -0.3f}, kUnset, kUnset},
        {{-0.5f, -0.4f, 0.3f}, kUnset, kUnset},
    };
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    quiet(a);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mood.x << "," << c.mood.y << "," << c.mood.z);
        a.behavior->exuberance = kUnset;
        a.behavior->relaxation = kUnset;
        a.behavior->psy->mood = c.mood;
        dispatcherOf(a).overlaysLocomotionWithEmotion();
        EXPECT_FLOAT_EQ(a.behavior->exuberance, c.exuberance);
        EXPECT_FLOAT_EQ(a.behavior->relaxation, c.relaxation);
    }
}

TEST_F(DispatcherTest, NeighbourCountSkipsItselfAndEmptySlots) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    for (float z : {2.0f, 3.5f, 5.0f, 6.0f}) quiet(addCitizen("N", {0, 0, z}));
    quiet(a);
    CitizenFactory::listaGajos.emplace_back();    // an empty slot
    CitizenFactory::listaGajos.emplace_back(&a);  // and its own id again
    a.bNumNeighbours = 77;
    platform::Debug::clearCapture();
    dispatcherOf(a).hitTest();
    // Within hitDistance 3.1: 2; within hitDistance + 1: 2, 3.5; within proxemia 5.25: 2, 3.5, 5.
    EXPECT_EQ(platform::Debug::count("collision"), 1u);
    EXPECT_EQ(a.bInteractingNeighbours, 2);
    EXPECT_EQ(a.bNumNeighbours, 3);
}

TEST_F(DispatcherTest, NeighbourCountWithoutOwnerDestroysTheDispatcher) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    quiet(a);
    const platform::Ref<Dispatcher> d(dispatcherOf(a));
    d->die();
    d->hitTest();
    world.step();
    EXPECT_FALSE(d);
}

TEST_F(DispatcherTest, SwitchesAndTheClassWideStopRequest) {
    GajoCitizen& a = addCitizen("A", {0, 0, 0});
    Dispatcher& d = dispatcherOf(a);
    d.disable();
    EXPECT_FALSE(d.isActive());
    d.enable();
    EXPECT_TRUE(d.isActive());

    Dispatcher::PublishStopInteractionOfPartner(&a);  // nobody listens: nothing happens
    std::vector<int> calls;
    Dispatcher::subscribeStopInteraction([&] { calls.push_back(1); });
    const int second = Dispatcher::subscribeStopInteraction([&] { calls.push_back(2); });
    Dispatcher::subscribeStopInteraction([&] { calls.push_back(3); });
    Dispatcher::PublishStopInteractionOfPartner(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    Dispatcher::unsubscribeStopInteraction(second);
    Dispatcher::PublishStopInteractionOfPartner(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));

    resetClassWideState();
    EXPECT_TRUE(Dispatcher::requestStopInteraction.empty());
}

}  // namespace
}  // namespace crowd
