/*
 * Tests the link between two citizens from start to end: start() ties both sides together, the
 * upkeep that runs with each frame holds or breaks the link, and stop() releases it. Most tests
 * call pair() and then drive A's handler, checking that B follows. Where a test reads its results
 * without stepping the world, it sees the direct effect of the call; where it steps first, it sees
 * the upkeep. The rest cover the dialogue score, the mood table and the stop requests that reach
 * handlers through the Dispatcher.
 */
#include "crowd/locomotion/interaction_handler.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "crowd/behaviour/psychology.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/global.hpp"
#include "platform/anim/animator.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "tests/crowd/locomotion/link_test_support.hpp"

namespace crowd {
namespace {

using platform::Vector3;
using Link = InteractionHandler::InteractionState;
using Mode = Navigation::LocomotionMode;
using Type = MemoryOfRelationships::TypeRelationship;

// The flags that are cleared together when an interaction is reset. "frente_a_frente" is not among
// them, and several tests rely on it surviving that reset.
constexpr const char* kSeven[] = {
    "interact",         "ataca",         "mate",          "noInitiativeWin",
    "noInitiativeLose", "initiativeWin", "initiativeLose"};

// The default distance of 1.2 lies between the too-close limit of 0.75 and the break-off limit of
// 1.5, so a pair left alone neither steps apart nor loses its link.
class InteractionHandlerTest : public link_test::LinkScene {
  protected:
    // A at the origin facing +z and B ahead of it facing A, without heartbeats, after the
    // first frame.
    void pair(float apart = 1.2f) {
        a = &addCitizen("A", {0, 0, 0}, 0.0f);
        b = &addCitizen("B", {0, 0, apart}, 180.0f);
        quiet(*a);
        quiet(*b);
        world.step();
    }

    // Null until pair() has run, so a test has to call it before using either pointer.
    GajoCitizen* a = nullptr;
    GajoCitizen* b = nullptr;
};

TEST_F(InteractionHandlerTest, DistancesComeFromTheNavigationRadiusAtCreation) {
    GajoCitizen& g = addCitizen("A", {0, 0, 0});
    const InteractionHandler& h = handler(g);
    EXPECT_FLOAT_EQ(navigationOf(g).RAIO, 0.5f);
    // With a radius of 0.5 the limits come to 1.5 and 3 times that value. The distances used in
    // the other tests are chosen around these two numbers.
    EXPECT_FLOAT_EQ(h.interactingDistance_min, 0.75f);
    EXPECT_FLOAT_EQ(h.interactingDistance_max, 1.5f);
    EXPECT_EQ(h.walkBackAnimation, platform::Animator::stringToHash("Base Layer.WalkBack"));
    EXPECT_EQ(h.interactionState, Link::NEPIA);
    EXPECT_FALSE(h.isInteracting);
    EXPECT_EQ(h._parent.get(), &g);
    EXPECT_EQ(h.interactingPartner(), nullptr);
}

TEST_F(InteractionHandlerTest, StartLinksBothSidesAndStopsBoth) {
    pair();
    // Both are set walking first, so that the stopped mode below is a change made by start().
    navigationOf(*a).startWalking();
    navigationOf(*b).startWalking();
    // The partner ends one state below the initiator, so A's 7 must give B a 6 while A keeps its
    // own.
    a->behavior->myMarkov->currentState = 7;
    // B already has three links with a mean of 1. The fourth adds 6 / 4 = 1.5 to it, which gives
    // 2.5.
    handler(*b).Memoria.numeroInteracoes = 3;
    handler(*b).Memoria.duracaoMediaInteracoes = 1.0f;
    a->metabolism->connectedness = 10.0f;
    // Each side gains its own boost: A goes from 10 to 15, B from 20 to 22.
    a->metabolism->boostConnectednessWithEncounters = 5.0f;
    b->metabolism->connectedness = 20.0f;
    b->metabolism->boostConnectednessWithEncounters = 2.0f;

    handler(*a).start(*b, 6.0f);

    for (GajoCitizen* g : {a, b}) {
        SCOPED_TRACE(g->gameObject().name());
        EXPECT_EQ(handler(*g).interactionState, Link::WANTS_TO_GET_LINK);
        EXPECT_TRUE(handler(*g).isInteracting);
        EXPECT_FLOAT_EQ(g->behavior->dispatcherSpeed, 6.0f);
        EXPECT_TRUE(controller(*g).getBool("interact"));
        EXPECT_FALSE(controller(*g).getBool("walk"));
        EXPECT_EQ(navigationOf(*g).locomotionMode, Mode::MODE_STOPPED);
        EXPECT_FALSE(navigationOf(*g).agent()->updateRotation());
    }
    EXPECT_EQ(handler(*a).interactingPartner(), b);
    EXPECT_EQ(handler(*b).interactingPartner(), a);
    // The first link adds the whole duration, the fourth a quarter of it.
    EXPECT_EQ(handler(*a).Memoria.numeroInteracoes, 1);
    EXPECT_FLOAT_EQ(handler(*a).Memoria.duracaoMediaInteracoes, 6.0f);
    EXPECT_EQ(handler(*b).Memoria.numeroInteracoes, 4);
    EXPECT_FLOAT_EQ(handler(*b).Memoria.duracaoMediaInteracoes, 1.0f + 1.5f);
    EXPECT_FLOAT_EQ(a->metabolism->connectedness, 15.0f);
    EXPECT_FLOAT_EQ(b->metabolism->connectedness, 22.0f);
    EXPECT_EQ(b->behavior->myMarkov->currentState, 6);
    EXPECT_EQ(a->behavior->myMarkov->currentState, 7);
}

TEST_F(InteractionHandlerTest, StartSetsIntervalsOfAtLeastTwoSecondsAndThePartnerOneStateBelow) {
    // The interval is the duration raised to at least 2: 1.5, 0 and -3 all become 2, while 2.5 and
    // 8.75 pass unchanged.
    struct Case {
        float duracao;
        float interval;
        int initiatorState;
        int partnerState;
    };
    const Case cases[] = {{1.5f, 2.0f, 11, 10}, {0.0f, 2.0f, 7, 6},   {-3.0f, 2.0f, 5, 4},
                          {2.0f, 2.0f, 6, 5},   {2.5f, 2.5f, 11, 10}, {8.75f, 8.75f, 7, 6}};
    pair();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duracao);
        a->behavior->myMarkov->currentState = c.initiatorState;
        handler(*a).start(*b, c.duracao);
        EXPECT_FLOAT_EQ(a->behavior->dispatcherSpeed, c.interval);
        EXPECT_FLOAT_EQ(b->behavior->dispatcherSpeed, c.interval);
        EXPECT_EQ(b->behavior->myMarkov->currentState, c.partnerState);
        // Ends the link so that the next case starts from two free citizens.
        handler(*a).stop();
    }
}

TEST_F(InteractionHandlerTest, StartWithAWorkerEngagesTheCitizenAndLeavesTheLinkAlone) {
    pair();
    auto& base = world.createGameObject("Base");
    base.transform().setPosition({3, 0, 0});
    auto& figure = world.createGameObject("Worker");
    figure.transform().setPosition({1, 0, 0});
    // A worker set up by hand with only what this test needs: a base and no walking.
    GajoWorker& worker = figure.addComponent<GajoWorker>();
    worker.basePositionTr = &base;
    worker.isWalkingAgent = false;
    worker.init();
    navigationOf(*a).startWalking();

    // Goes through the citizen and not through its handler. The interval of 0.05 is kept as given,
    // without the minimum of 2 that applies between citizens.
    a->startInteraction(worker, 0.05f);

    EXPECT_TRUE(handler(*a).isInteracting);
    EXPECT_FLOAT_EQ(a->behavior->dispatcherSpeed, 0.05f);
    EXPECT_TRUE(controller(*a).getBool("interact"));
    EXPECT_EQ(navigationOf(*a).locomotionMode, Mode::MODE_STOPPED);
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_EQ(handler(*a).interactingPartner(), nullptr);
    EXPECT_EQ(worker._client.get(), a) << "the worker serves the citizen";
}

TEST_F(InteractionHandlerTest, StepsAwayOnlyWhenCloserThanTheTooCloseDistance) {
    pair(0.5f);
    const float h = navigationOf(*a).agent()->height();
    ASSERT_FLOAT_EQ(h, 2.0f);
    // Sets the partner without start(), which would already step away once and spoil the expected
    // position.
    handler(*a).interactingPartner(b);
    handler(*a).stepAwayYourBreathIsTooStinky();
    // Back along its own forward and along the partner's: (-h/100) f + (h/100) g.
    EXPECT_TRUE(platform::Vector3::approximately(a->transform().position(), {0, 0, -0.04f}));
    EXPECT_TRUE(controller(*a).getBool("interact"));
    // The animator needs a frame to take up the step back. It may still be blending by then, so
    // the state is accepted as either the current or the next one.
    world.step();
    const platform::Animator& anim = controller(*a);
    const bool backing = anim.getCurrentAnimatorStateInfo(0).isName("Base Layer.WalkBack") ||
                         anim.getNextAnimatorStateInfo(0).isName("Base Layer.WalkBack");
    EXPECT_TRUE(backing);

    // At exactly the too-close distance nothing happens.
    GajoCitizen& c = addCitizen("C", {5, 0, 0}, 0.0f);
    // 0.75 is exact in floating point, so this pair stands on the limit itself. The comparison is
    // strict: no step is taken and the pose flag stays off.
    GajoCitizen& d = addCitizen("D", {5, 0, 0.75f}, 180.0f);
    quiet(c);
    quiet(d);
    world.step();
    handler(c).interactingPartner(&d);
    handler(c).stepAwayYourBreathIsTooStinky();
    EXPECT_EQ(c.transform().position(), Vector3(5, 0, 0));
    EXPECT_FALSE(controller(c).getBool("interact"));
}

TEST_F(InteractionHandlerTest, StopEndsTheLinkOnBothSidesAndWalksToThePreferredPosition) {
    pair();
    // A value other than the usual 0.5 shows that stop() reads the interval from Global at the
    // time of the call.
    Global::normalDispatcherInterval = 0.7f;
    handler(*a).start(*b, 4.0f);
    // These are set by hand on both sides so that there is something for stop() to clear.
    for (GajoCitizen* g : {a, b}) {
        controller(*g).setBool("frente_a_frente", true);
        handler(*g).Memoria.typeOfInteraction = Type::SOCIAL;
        handler(*g).Memoria.isCooperativeInteractionC = true;
    }

    handler(*a).stop();

    for (GajoCitizen* g : {a, b}) {
        SCOPED_TRACE(g->gameObject().name());
        EXPECT_EQ(handler(*g).interactionState, Link::NEPIA);
        EXPECT_FALSE(handler(*g).isInteracting);
        EXPECT_FLOAT_EQ(g->behavior->dispatcherSpeed, 0.7f);
        EXPECT_EQ(handler(*g).Memoria.typeOfInteraction, Type::VOID);
        EXPECT_FALSE(handler(*g).Memoria.isCooperativeInteractionC);
        EXPECT_FALSE(controller(*g).getBool("interact"));
        EXPECT_FALSE(controller(*g).getBool("frente_a_frente"));
    }
    EXPECT_EQ(handler(*a).interactingPartner(), nullptr);
    EXPECT_EQ(handler(*b).interactingPartner(), a) << "the partner's own partner is kept";
    EXPECT_EQ(navigationOf(*a).locomotionMode, Mode::MODE_WALKING);
    EXPECT_EQ(navigationOf(*b).locomotionMode, Mode::MODE_STOPPED) << "only the owner walks";
    // stop() sends its owner to the walker's preferred position. Only x and z are compared, as the
    // height may differ on the mesh.
    const Vector3 to = walkerOf(*a).preferedPosition;
    const Vector3 destination = navigationOf(*a).agent()->destination();
    EXPECT_NEAR(destination.x, to.x, 1e-3f);
    EXPECT_NEAR(destination.z, to.z, 1e-3f);
}

TEST_F(InteractionHandlerTest, StopLeavesAPartnerThatIsNotAliveAsItIs) {
    pair();
    handler(*a).start(*b, 4.0f);
    // The partner dies after the link was made, so everything start() gave it is still in place
    // and must stay that way.
    b->iEstado = GajoCitizen::GajoState::ZOMBIE;
    handler(*a).stop();
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_FLOAT_EQ(a->behavior->dispatcherSpeed, 0.5f);
    EXPECT_EQ(handler(*b).interactionState, Link::WANTS_TO_GET_LINK);
    EXPECT_TRUE(handler(*b).isInteracting);
    EXPECT_FLOAT_EQ(b->behavior->dispatcherSpeed, 4.0f);
    EXPECT_TRUE(controller(*b).getBool("interact"));
}

TEST_F(InteractionHandlerTest, StopOnACitizenThatIsNotAliveKeepsItsInterval) {
    pair();
    handler(*a).start(*b, 4.0f);
    // Here the owner itself is no longer alive. Its link still ends, but its interval stays at the
    // 4 set by start(), while the living partner goes back to 0.5.
    a->iEstado = GajoCitizen::GajoState::ZOMBIE;
    handler(*a).stop();
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_FALSE(handler(*a).isInteracting);
    EXPECT_FLOAT_EQ(a->behavior->dispatcherSpeed, 4.0f);
    EXPECT_FLOAT_EQ(b->behavior->dispatcherSpeed, 0.5f) << "the living partner is reset";
}

TEST_F(InteractionHandlerTest, StopWithoutALinkStillRestoresTheIntervalAndWalks) {
    pair();
    // There is no link, so the interval is moved away from its normal value to make the reset
    // visible.
    a->behavior->dispatcherSpeed = 5.0f;
    handler(*a).stop();
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_FLOAT_EQ(a->behavior->dispatcherSpeed, 0.5f);
    EXPECT_EQ(navigationOf(*a).locomotionMode, Mode::MODE_WALKING);
    EXPECT_TRUE(controller(*a).getBool("walk"));
    handler(*a).stop();  // again: the same resets
    EXPECT_EQ(navigationOf(*a).locomotionMode, Mode::MODE_WALKING);
}

TEST_F(InteractionHandlerTest, BreaksOffOnlyWhenFartherThanTheBreakOffDistance) {
    // Starts exactly on the limit of 1.5, where the link must hold. The handler is called
    // directly, so no frame changes the distance in between.
    pair(1.5f);  // exactly interactingDistance_max apart
    handler(*a).start(*b, 4.0f);
    handler(*a).breakIfFarAway();
    EXPECT_EQ(handler(*a).interactionState, Link::WANTS_TO_GET_LINK);
    EXPECT_TRUE(handler(*a).isInteracting);

    // A ten-thousandth past the limit is enough to end the link, and it ends for both sides.
    b->transform().setPosition({0, 0, 1.5001f});
    handler(*a).breakIfFarAway();
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_EQ(handler(*b).interactionState, Link::NEPIA);
    EXPECT_FALSE(handler(*a).isInteracting);
}

TEST_F(InteractionHandlerTest, UpkeepHoldsALinkThatIsInShape) {
    pair();
    handler(*a).start(*b, 4.0f);
    // Thirty frames give the upkeep many chances to disturb a link that needs no correction.
    world.runFrames(30);
    for (GajoCitizen* g : {a, b}) {
        EXPECT_EQ(handler(*g).interactionState, Link::WANTS_TO_GET_LINK);
        EXPECT_TRUE(controller(*g).getBool("frente_a_frente")) << "face to face at 1.2 apart";
    }
    EXPECT_NEAR(Vector3::distance(a->transform().position(), b->transform().position()), 1.2f,
                1e-3f);
}

TEST_F(InteractionHandlerTest, UpkeepStepsAwayAPartnerTooClose) {
    pair(0.6f);
    handler(*a).start(*b, 4.0f);  // steps away once at the start
    const float afterStart =
        Vector3::distance(a->transform().position(), b->transform().position());
    // start() moves only A, by a fiftieth of its height of 2 (0.04), so the gap grows from 0.6 to
    // 0.64.
    EXPECT_NEAR(afterStart, 0.6f + 0.04f, 1e-4f);
    world.step();  // and on both sides every frame while too close
    // Now both sides step back 0.04, which adds 0.08 and gives 0.72. The check asks for slightly
    // less to leave room for rounding.
    EXPECT_GT(Vector3::distance(a->transform().position(), b->transform().position()),
              afterStart + 0.07f);
}

TEST_F(InteractionHandlerTest, UpkeepBreaksOffWhenThePartnerIsFarAway) {
    pair();
    handler(*a).start(*b, 4.0f);
    world.step();
    // 3 is twice the break-off distance. The move is made after a frame in which the link was
    // still held.
    b->transform().setPosition({0, 0, 3});
    world.step();
    for (GajoCitizen* g : {a, b}) {
        EXPECT_EQ(handler(*g).interactionState, Link::NEPIA);
        EXPECT_FALSE(handler(*g).isInteracting);
        EXPECT_FALSE(controller(*g).getBool("interact"));
    }
}

TEST_F(InteractionHandlerTest, UpkeepStopsALinkWithoutMeshNearby) {
    pair();
    handler(*a).start(*b, 4.0f);
    world.step();
    // The two stay 1 apart, inside both distance limits, so only the lack of mesh can end the link
    // here.
    a->transform().setPosition({100, 0, 100});
    b->transform().setPosition({100, 0, 101});
    world.step();
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_EQ(handler(*b).interactionState, Link::NEPIA);
}

// The two stand still, so the upkeep asks the mesh the same question every frame: a
// mesh rebuilt without their ground must still end the link.
TEST_F(InteractionHandlerTest, UpkeepStopsALinkWhoseGroundIsTakenAwayUnderIt) {
    pair();
    handler(*a).start(*b, 4.0f);
    world.runFrames(3);
    ASSERT_EQ(handler(*a).interactionState, Link::WANTS_TO_GET_LINK);
    // The source is switched off before the rebuild, so the new mesh is made without it. Neither
    // citizen moves.
    world.find("Ground")->getComponent<platform::NavMeshSource>()->setEnabled(false);
    world.service<platform::NavMesh>().rebuild();
    world.step();
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_EQ(handler(*b).interactionState, Link::NEPIA);
}

TEST_F(InteractionHandlerTest, UpkeepStopsAnInteractionWithoutPartner) {
    pair();
    // Sets the flag without a partner, a condition that start() does not produce. The upkeep must
    // end it and bring the interval back to 0.5.
    handler(*a).isInteracting = true;
    a->behavior->dispatcherSpeed = 3.0f;
    world.step();
    EXPECT_FALSE(handler(*a).isInteracting);
    EXPECT_FLOAT_EQ(a->behavior->dispatcherSpeed, 0.5f);

    controller(*a).setBool("interact", true);  // the pose alone counts too
    a->behavior->dispatcherSpeed = 3.0f;
    world.step();
    EXPECT_FALSE(controller(*a).getBool("interact"));
    EXPECT_FLOAT_EQ(a->behavior->dispatcherSpeed, 0.5f);
}

TEST_F(InteractionHandlerTest, UpkeepOutsideALinkClearsStrayFlagsAndSetsWalking) {
    pair();
    controller(*a).setBool("mate", true);
    controller(*a).setBool("frente_a_frente", true);
    // A target 5 away makes the upkeep turn "walk" on; the stray "mate" flag has to be cleared in
    // the same frame.
    walkerOf(*a).target({0, 0, 5});
    world.step();
    for (const char* flag : kSeven) EXPECT_FALSE(controller(*a).getBool(flag)) << flag;
    EXPECT_TRUE(controller(*a).getBool("frente_a_frente"));
    EXPECT_TRUE(controller(*a).getBool("walk")) << "farther than 0.15 from its destination";
}

TEST_F(InteractionHandlerTest, ResettingTheFlagsClearsAllSevenWhenAnyIsSet) {
    pair();
    platform::Animator& anim = controller(*a);
    // Each pass begins with all seven cleared by the pass before, so a single flag must be enough
    // to trigger the reset.
    for (const char* set : kSeven) {
        SCOPED_TRACE(set);
        anim.setBool(set, true);
        anim.setBool("frente_a_frente", true);
        handler(*a).resetInteractionAnimationVariables();
        for (const char* flag : kSeven) EXPECT_FALSE(anim.getBool(flag)) << flag;
        EXPECT_TRUE(anim.getBool("frente_a_frente"));
    }
}

TEST_F(InteractionHandlerTest, DialogueScoreJoinsResourcesAndMoods) {
    pair();
    // The resources are multiplied pairwise: 1*3 + 2*1 + 0*5 = 5. The score is 1 - 1/(1 + 5) plus
    // the joint mood of 1, about 1.83.
    a->metabolism->chemicals = {1.0f, 2.0f, 0.0f};
    b->metabolism->chemicals = {3.0f, 1.0f, 5.0f};  // s = 5
    a->behavior->psy->mood = {0.6f, 0.4f, 0.9f};
    b->behavior->psy->mood = {0.6f, 0.4f, 0.9f};  // joint mood 1
    EXPECT_FLOAT_EQ(handler(*a).engageInDialog(b), 1.0f - 1.0f / 6.0f + 1.0f);

    // Without a metabolism on either side the score is 0, and the mood is not added. It is asked
    // both ways round, once with the gap in the partner and once in the caller.
    b->metabolism = nullptr;
    EXPECT_FLOAT_EQ(handler(*a).engageInDialog(b), 0.0f);
    EXPECT_FLOAT_EQ(handler(*b).engageInDialog(a), 0.0f);
}

TEST(InteractionHandlerMood, JointMoodTable) {
    struct Case {
        Vector3 m1, m2;
        float score;
    };
    // The two moods are averaged, then each component is compared with 0.5. In these rows x above
    // gives 1 when y is not above or when z is above too, and 0.25 when only z fails. With x not
    // above, y and z both above give -1, and the rest give 0.25.
    const Case cases[] = {
        {{0.6f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f}, 1.0f},
        {{0.6f, 0.6f, 0.5f}, {0.6f, 0.6f, 0.5f}, 0.25f},  // exactly 0.5 is not above
        {{0.6f, 0.4f, 0.9f}, {0.6f, 0.4f, 0.9f}, 1.0f},
        {{0.5f, 0.9f, 0.9f}, {0.5f, 0.9f, 0.9f}, -1.0f},
        {{0.2f, 0.9f, 0.7f}, {0.2f, 0.9f, 0.7f}, -1.0f},
        {{0.2f, 0.9f, 0.5f}, {0.2f, 0.9f, 0.5f}, 0.25f},
        {{1.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 1.0f}, 1.0f},  // averaged: (0.6, 0.5, 0.5)
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m1.x << "," << c.m1.y << "," << c.m1.z);
        EXPECT_FLOAT_EQ(InteractionHandler::psychologyAccessment(c.m1, c.m2), c.score);
    }
}

TEST_F(InteractionHandlerTest, StopRequestsReachOnlySubscribedLiveHandlers) {
    pair();
    handler(*a).start(*b, 4.0f);
    // Puts B in the other linked state, to show that A's stop releases it from there as well.
    handler(*b).interactionState = Link::IN_LINK;
    handler(*a).subscribeToStopRequests();
    {
        // A second handler for B that exists only inside this block. Its destructor has to take it
        // off the subscriber list, or the request below would call a destroyed object.
        auto gone = std::make_unique<InteractionHandler>(*b);
        gone->subscribeToStopRequests();
    }  // destroyed: it must not be called
    Dispatcher::PublishStopInteractionOfPartner(nullptr);
    EXPECT_EQ(handler(*a).interactionState, Link::NEPIA);
    EXPECT_EQ(handler(*b).interactionState, Link::NEPIA) << "through a's stop";

    handler(*a).start(*b, 4.0f);
    // The link is made anew first, so its survival of the second request shows that the handler is
    // no longer called.
    handler(*a).unsubscribeFromStopRequests();
    Dispatcher::PublishStopInteractionOfPartner(nullptr);
    EXPECT_EQ(handler(*a).interactionState, Link::WANTS_TO_GET_LINK);
}

TEST_F(InteractionHandlerTest, DieReleasesTheMemoryList) {
    pair();
    // One entry is enough to tell a released list from one that was empty all along.
    handler(*a).Memoria.listOfInteractionPartners.emplace_back();
    handler(*a).subscribeToStopRequests();
    handler(*a).die();
    EXPECT_TRUE(handler(*a).Memoria.listOfInteractionPartners.empty());
    // The subscriber list is shared by all handlers, so it is empty only if die() has removed A's
    // subscription and nobody else holds one.
    EXPECT_TRUE(Dispatcher::requestStopInteraction.empty());
}

}  // namespace
}  // namespace crowd
