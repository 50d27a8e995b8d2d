// What the decision engine does with the state its chain chose, its end-of-tick
// bookkeeping and its debug texts.
#include <gtest/gtest.h>

#include <string>

#include "behaviour_scene.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/population_manager.hpp"
#include "crowd/population/utils.hpp"

namespace crowd {
namespace {

using platform::Vector3;
using Anim = InteractionAnimations::MyState;
using Type = MemoryOfRelationships::TypeRelationship;
using What = Actions::TypeOfActionBeingPerformed;
using State = GajoCitizen::GajoState;

// Calls the engine's performAction with a chosen state number and checks what it leaves in the
// owner's handler, memory, animation, walker and metabolism, without the chain that would pick the
// state. The fixture builds an owner, a prey and a mate; sense finds the partners and
// performAction acts on what was found, so sensing comes first wherever a partner matters. Later
// tests set fields by hand to check the emotion update, the snapshot and the debug texts, and the
// last one tears the engine down.
class BehaviorAIChoiceTest : public test_support::BehaviourScene {
  protected:
    // Owner at the origin wanting resources 0 and 1 (genes 13, 14); a prey at 1 that carries
    // resource 0 and is no mate; a mate at 2 that is no prey. Both partners are near.
    void SetUp() override {
        // With the fourth and fifth values being genes 13 and 14, the six values stand for genes
        // 10 to 15. The prey's leading 1 is thus the resource 0 that the owner wants.
        owner = &citizen({0, 0, 0}, {0, 0, 0, 1, 1, 0});
        prey = &citizen({1, 0, 0}, {1, 0, 0, 0, 0, 1});
        mate = &citizen({0, 0, 2}, {0, 0, 1, 1, 1, 1});
        e = &engine(*owner);
    }

    // The owner can spare 12.5 of resource 0, the prey 4.5 of resource 2: a trade of 4.
    void tradeable() {
        // The amounts to spare imply that both sides keep 7.5 back: 20 - 7.5 = 12.5 for the owner
        // and 12 - 7.5 = 4.5 for the prey.
        owner->metabolism->chemicals = {20.0f, 0.0f, 0.0f};
        prey->metabolism->chemicals = {1.0f, 0.0f, 12.0f};
    }

    // Refreshes closestMate, closestPrey and closestProdutor. Tests that move a citizen call it
    // again when the engine is to notice, and leave it out when the engine is to act on the
    // earlier finding.
    void sense() {
        e->scanNeighbourhood();
        e->accessesSituation();
    }

    // Nobody around: the partners are elsewhere and the search comes back empty.
    void alone() {
        // Both partners end up about 42 units away and no longer alive before the search is
        // repeated. The asserts make sure that tests of a missing partner do not run with one
        // still remembered.
        prey->transform().setPosition({30, 0, 30});
        mate->transform().setPosition({-30, 0, 30});
        prey->iEstado = State::ZOMBIE;
        mate->iEstado = State::ZOMBIE;
        sense();
        ASSERT_FALSE(e->closestMate);
        ASSERT_FALSE(e->closestPrey);
    }

    // Set anew by SetUp for each test; the citizens and the engine belong to the scene, so nothing
    // here frees them.
    GajoCitizen* owner = nullptr;
    GajoCitizen* prey = nullptr;
    GajoCitizen* mate = nullptr;
    BehaviorAI* e = nullptr;
};

// State 0. Each field is first given a value that rest must undo, so a field left untouched would
// fail its check.
TEST_F(BehaviorAIChoiceTest, RestEndsTheEncounter) {
    sense();
    handler(*owner).isInteracting = true;
    handler(*owner).interactingPartner(mate);
    memory(*owner).isCooperativeInteractionC = true;
    memory(*owner).typeOfInteraction = Type::SOCIAL;
    memory(*owner).totalInteracoesComEsteGajo = 4;
    memory(*owner).totalCooperativeActionComEsteGajo = 2;
    // Starts from an attack, so that finding REPOUSO afterwards proves a change.
    animations(*owner).interactionState = Anim::ATACA;

    e->performAction(0);

    EXPECT_EQ(animation(*owner), Anim::REPOUSO);
    // Rest and wander both leave 100 here, where there is no target; with a target the tests
    // expect its distance, or 0 during an encounter.
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 100.0f);
    EXPECT_FLOAT_EQ(e->valueRet, 0.0f);
    EXPECT_FALSE(handler(*owner).isInteracting);
    EXPECT_EQ(handler(*owner).interactingPartner(), nullptr);
    EXPECT_FALSE(memory(*owner).isCooperativeInteractionC);
    EXPECT_EQ(memory(*owner).typeOfInteraction, Type::VOID);
    EXPECT_EQ(memory(*owner).totalInteracoesComEsteGajo, 0);
    EXPECT_EQ(memory(*owner).totalCooperativeActionComEsteGajo, 0);
}

// State 1. Walking towards a partner is not yet an encounter: the interacting flag and the running
// count are cleared.
TEST_F(BehaviorAIChoiceTest, MoveToMateWalksToItAndRecordsNoPartner) {
    sense();
    memory(*owner).totalInteracoesComEsteGajo = 3;
    handler(*owner).isInteracting = true;
    e->performAction(1);
    EXPECT_EQ(owner->whatAmIDoing, What::MOVE);
    EXPECT_LT(Vector3::distance(owner->walker->target(), mate->transform().position()), 0.3f);
    EXPECT_FLOAT_EQ(e->dispatcherSpeed, 1.0f);
    // The mate stands at (0, 0, 2) and the owner at the origin, so the distance is 2.
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 2.0f);
    EXPECT_FALSE(handler(*owner).isInteracting);
    EXPECT_EQ(memory(*owner).totalInteracoesComEsteGajo, 0);
    EXPECT_EQ(memory(*owner).totalInteractionsN, 0);  // no partner recorded
}

// State 2. The worker at 0.5 is nearer than the prey at 1, so the flag alone decides which of them
// is the goal.
TEST_F(BehaviorAIChoiceTest, MoveToPreyPrefersANearerProducerWhileProducersTakePart) {
    GajoWorker& baker = worker({0, 0, -0.5f}, {1, 0, 0});
    struct Case {
        bool producers;
        float distance;
        Vector3 goal;
    };
    const Case cases[] = {{true, 0.5f, {0, 0, -0.5f}}, {false, 1.0f, {1, 0, 0}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.producers);
        Global::hasProdutores = k.producers;
        sense();
        // Holds in both cases: the producer is found even with the flag off, so it is
        // performAction that leaves it out.
        ASSERT_EQ(e->closestProdutor.get(), &baker);
        e->performAction(2);
        EXPECT_FLOAT_EQ(e->distanciaObjectivo, k.distance);
        EXPECT_LT(Vector3::distance(owner->walker->target(), k.goal), 0.3f);
        EXPECT_EQ(owner->whatAmIDoing, What::MOVE);
        EXPECT_FALSE(handler(*owner).isInteracting);
    }
}

// State 3. The energy is read before sensing, so the expected charge of three movement prices also
// shows that sensing costs nothing.
TEST_F(BehaviorAIChoiceTest, WanderMovesTwiceAndEndsWithTheSecondMovementsInterval) {
    owner->walker->preferedPosition = {6, 0, 6};
    // The first goal point equals the preferred position, so the same target is expected after
    // both movements.
    owner->walker->goalPoints = {{6, 0, 6}, {-6, 0, 6}};
    owner->walker->currentGoalPoint = 0;
    const float energy = owner->metabolism->energy;
    sense();

    e->performAction(3);

    EXPECT_FLOAT_EQ(e->valueRet, -0.01f);
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 100.0f);
    EXPECT_FALSE(handler(*owner).isInteracting);
    EXPECT_EQ(handler(*owner).interactionState, InteractionHandler::InteractionState::NEPIA);
    EXPECT_FLOAT_EQ(e->dispatcherSpeed, 1.0f);  // not wander's 5
    // Inside wander: a movement and wander's own charge; then the second movement.
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - 3.0f * owner->priceMovement);
    EXPECT_LT(Vector3::distance(owner->walker->target(), {6, 0, 6}), 0.3f);
    EXPECT_EQ(owner->whatAmIDoing, What::MOVE);
}

// State 12 is performed as wander although its snapshot label is "Move". The test does not sense
// first, so wandering needs no partner.
TEST_F(BehaviorAIChoiceTest, StatesOutsideTheTableArePerformedAsWander) {
    for (std::int32_t s : {12, 13, -1, 255}) {
        // Reset on each pass, so that the -0.01 cannot be left over from the state before.
        e->valueRet = 5.0f;
        e->performAction(s);
        EXPECT_FLOAT_EQ(e->valueRet, -0.01f) << s;
        EXPECT_FLOAT_EQ(e->distanciaObjectivo, 100.0f) << s;
    }
}

// State 4. It measures the distance to the mate but opens no encounter, and with a mate found it
// logs no error.
TEST_F(BehaviorAIChoiceTest, WantingAMateAimsAtIt) {
    sense();
    handler(*owner).isInteracting = true;
    e->performAction(4);
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 2.0f);
    EXPECT_FALSE(handler(*owner).isInteracting);
    EXPECT_TRUE(errors().empty());
}

// States 5 and 6 differ here in the animation alone: both try the courtship, record the mate and
// stay in the encounter.
TEST_F(BehaviorAIChoiceTest, CourtshipStatesCourtTheMateByTrialAndRecordIt) {
    struct Case {
        std::int32_t state;
        Anim animation;
    };
    for (const Case k : {Case{5, Anim::CONHECIDO}, Case{6, Anim::DESCONHECIDO}}) {
        SCOPED_TRACE(k.state);
        sense();
        mate->metabolism->connectedness = 10.0f;  // below twice its threshold: accepted
        // Read again on each pass, since the memory keeps counting across the two states.
        const int before = memory(*owner).totalInteractionsN;
        const float energy = owner->metabolism->energy;
        e->performAction(k.state);
        EXPECT_EQ(handler(*owner).interactingPartner(), mate);
        EXPECT_EQ(mate->whatAmIDoing, What::ATTEMPT_MATE_COOPERA);  // the trial courtship
        EXPECT_FLOAT_EQ(owner->metabolism->energy, energy);         // no mating
        EXPECT_EQ(memory(*owner).totalInteractionsN, before + 1);
        EXPECT_EQ(memory(*owner).idInteractionPartner, mate->id);
        EXPECT_EQ(memory(*owner).typeOfInteraction, Type::SOCIAL);
        EXPECT_EQ(animation(*owner), k.animation);
        EXPECT_FLOAT_EQ(e->distanciaObjectivo, 0.0f);
        EXPECT_TRUE(handler(*owner).isInteracting);
        // Ends the encounter, so that the second state does not start with a partner already set.
        handler(*owner).stop();
    }
}

// State 7. Unlike the trial courtship, this one charges the owner and marks it as reproducing,
// while the mate is marked the same way in both.
TEST_F(BehaviorAIChoiceTest, MateRecordsThePartnerThenMatesForReal) {
    sense();
    mate->metabolism->connectedness = 10.0f;
    const float energy = owner->metabolism->energy;
    e->performAction(7);
    EXPECT_FLOAT_EQ(e->valueRet, 1.0f);
    EXPECT_EQ(animation(*owner), Anim::ATTEMPTMATE);
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 0.0f);
    EXPECT_TRUE(handler(*owner).isInteracting);
    EXPECT_EQ(memory(*owner).idInteractionPartner, mate->id);
    EXPECT_TRUE(memory(*owner).isCooperativeInteractionC);      // set by the courtship after
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - 5.0f);  // reproduction
    EXPECT_EQ(owner->whatAmIDoing, What::REPRODUZ);
    EXPECT_EQ(mate->whatAmIDoing, What::ATTEMPT_MATE_COOPERA);
}

// Without evolution the encounter is recorded before the mating with its value still 0, so
// no genome is ever remembered; with it, after the mating with its outcome.
TEST_F(BehaviorAIChoiceTest, WithEvolutionACompletedMatingRemembersThePartnersGenome) {
    // One row for each outcome: without evolution nothing is credited even though the mate
    // accepts. With it, a mate at 10 is under the limit of 30 and counts as one cooperation, while
    // a mate at 100 refuses and leaves the encounter recorded without cooperation or genome.
    struct Case {
        bool evolution;
        float mateConnectedness;  // below twice its threshold (30) the mate accepts
        int cooperations;
        bool genomeKept;
    };
    for (const Case k : {Case{false, 10.0f, 0, false}, Case{true, 10.0f, 1, true},
                         Case{true, 100.0f, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "evolution " << k.evolution << ", mate connectedness "
                                        << k.mateConnectedness);
        PopulationManager::global_evolution = k.evolution;
        // A fresh memory, so that the partner list holds this row's encounter alone and its counts
        // start from zero.
        memory(*owner) = MemoryOfRelationships();
        e->previousPartnerID = -1;  // each case a first attempt, not a repeat
        sense();
        mate->metabolism->connectedness = k.mateConnectedness;
        e->performAction(7);
        const auto& partners = memory(*owner).listOfInteractionPartners;
        // Fatal on failure, because the checks below index the first entry.
        ASSERT_EQ(partners.size(), 1u);
        EXPECT_EQ(partners[0].id, mate->id);
        EXPECT_EQ(partners[0].qtInteractions, 1);  // one encounter, whenever it is recorded
        EXPECT_EQ(memory(*owner).totalInteractionsN, 1);
        EXPECT_EQ(partners[0].qtCooperations, k.cooperations);
        EXPECT_EQ(partners[0].dna == mate->blueprint->dna, k.genomeKept);
        handler(*owner).stop();
    }
}

// State 8. The worker is 4 away and the prey, moved out before sensing, is 7 away: 4 is expected
// while producers take part and 7 when they do not.
TEST_F(BehaviorAIChoiceTest, WantingToAttackAimsAtTheNearerOfProducerAndPrey) {
    worker({0, 0, 4}, {1, 0, 0});
    prey->transform().setPosition({7, 0, 0});
    struct Case {
        bool producers;
        float distance;
    };
    for (const Case k : {Case{true, 4.0f}, Case{false, 7.0f}}) {
        Global::hasProdutores = k.producers;
        sense();
        // Set by hand on each pass, so that the later false shows that wanting to attack ends an
        // encounter.
        handler(*owner).isInteracting = true;
        e->performAction(8);
        EXPECT_FLOAT_EQ(e->distanciaObjectivo, k.distance) << k.producers;
        EXPECT_FALSE(handler(*owner).isInteracting);
    }
}

// States 9 and 10. Both work out what a trade would gain without carrying it out, and both take
// the prey as partner; they differ in the record and in the animation.
TEST_F(BehaviorAIChoiceTest, TradeStatesPriceTheTradeAndOnlyTheKnownOneRecordsIt) {
    tradeable();
    struct Case {
        std::int32_t state;
        Anim animation;
        int recorded;
    };
    for (const Case k : {Case{9, Anim::PREYCONHECIDA, 1}, Case{10, Anim::PREYDESCONHECIDA, 0}}) {
        SCOPED_TRACE(k.state);
        sense();
        // Zeroed on each pass, so that a positive gain was worked out by this state and not by the
        // one before.
        memory(*owner).ganhoTradingOrSocializing = 0.0f;
        const int before = memory(*owner).totalInteractionsN;
        e->performAction(k.state);
        EXPECT_EQ(handler(*owner).interactingPartner(), prey);
        EXPECT_GT(memory(*owner).ganhoTradingOrSocializing, 0.0f);  // priced by trial
        EXPECT_FLOAT_EQ(owner->metabolism->chemicals[0], 20.0f);    // nothing changed hands
        EXPECT_EQ(memory(*owner).totalInteractionsN, before + k.recorded);
        EXPECT_EQ(animation(*owner), k.animation);
        EXPECT_FLOAT_EQ(e->distanciaObjectivo, 0.0f);
        EXPECT_TRUE(handler(*owner).isInteracting);
    }
}

// State 11 with no worker set up, so the prey is the target; the next test covers the producer.
TEST_F(BehaviorAIChoiceTest, AttackAttacksThePreyOrEatsFromANearerProducer) {
    tradeable();
    sense();
    e->performAction(11);
    // The prey's stock set by tradeable gives the owner something to gain, hence the positive
    // value below.
    EXPECT_EQ(owner->whatAmIDoing, What::ATACA_COOPERA);
    EXPECT_GT(e->valueRet, 0.0f);
    EXPECT_EQ(animation(*owner), Anim::ATACA);
    EXPECT_EQ(memory(*owner).idInteractionPartner, prey->id);
    EXPECT_EQ(handler(*owner).interactingPartner(), prey);
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 0.0f);
    EXPECT_TRUE(handler(*owner).isInteracting);
}

// The worker at 0.5 is nearer than the prey at 1, and the owner eats from it. The test leaves
// hasProdutores alone, so it relies on producers taking part by default.
TEST_F(BehaviorAIChoiceTest, AttackWithANearerProducerEatsFromIt) {
    GajoWorker& baker = worker({0, 0, -0.5f}, {1, 0, 0}, {20.0f, 20.0f, 20.0f});
    sense();
    ASSERT_EQ(e->closestProdutor.get(), &baker);
    e->performAction(11);
    EXPECT_EQ(owner->whatAmIDoing, What::COME_PRODUTOR);
    EXPECT_FLOAT_EQ(e->valueRet, 30.0f);
    EXPECT_EQ(animation(*owner), Anim::ATACAPRODUTOR);
    EXPECT_EQ(memory(*owner).idInteractionPartner, prey->id);  // the prey is still recorded
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 0.0f);
    EXPECT_TRUE(handler(*owner).isInteracting);
}

// With neither prey nor producer, an attack falls back to the results of rest and logs nothing.
TEST_F(BehaviorAIChoiceTest, AttackWithNothingToAttackOnlyRests) {
    alone();
    e->performAction(11);
    EXPECT_EQ(animation(*owner), Anim::REPOUSO);
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 100.0f);
    EXPECT_FLOAT_EQ(e->valueRet, 0.0f);
    EXPECT_FALSE(handler(*owner).isInteracting);
    EXPECT_TRUE(errors().empty());
}

// The texts are compared letter by letter, so their spelling and missing spaces are part of the
// contract. VIVO is the owner's life state joined to the message, and in the first text more words
// follow it.
TEST_F(BehaviorAIChoiceTest, EveryMissingPartnerLogsItsErrorWithTheLifeStateAfterIt) {
    alone();
    struct Case {
        std::int32_t state;
        const char* error;
    };
    const Case cases[] = {
        {1, "Move MATE mas sem closestMate VIVOplease increase the size of the population?"},
        {4, "~FOUND MATE mas sem closestMate VIVO"},
        {5, "CONHECIDO mas sem closestMate VIVO"},
        {6, "DESCONHECIDO mas sem closestMate VIVO"},
        {9, "Conhecido Prey Prey mas sem closestPreyVIVO"},
        {10, "DesConhecido Prey mas sem closestPreyVIVO"},
    };
    for (const Case& k : cases) {
        // Emptied before each action, so that the list compared holds this state's error and
        // nothing earlier.
        platform::Debug::clearCapture();
        e->performAction(k.state);
        EXPECT_EQ(errors(), std::vector<std::string>{k.error}) << k.state;
        EXPECT_FALSE(handler(*owner).isInteracting) << k.state;
    }
    // These states accept a missing partner without logging.
    for (std::int32_t s : {2, 7, 11}) {
        platform::Debug::clearCapture();
        e->performAction(s);
        EXPECT_TRUE(errors().empty()) << s;
    }
}

// The prey is moved to half a unit past the greatest interacting distance after sensing. State 4
// keeps it as the partner, while state 2 lets it go.
TEST_F(BehaviorAIChoiceTest, AFarPartnerIsLetGoBeforeTheNextAction) {
    sense();
    handler(*owner).isInteracting = true;
    handler(*owner).interactingPartner(prey);
    prey->transform().setPosition({handler(*owner).interactingDistance_max + 0.5f, 0, 0});
    e->performAction(4);  // the mate is there: no far check
    EXPECT_EQ(handler(*owner).interactingPartner(), prey);
    // Set again because state 4 has just cleared it; the far check is tried with an encounter
    // running.
    handler(*owner).isInteracting = true;
    e->performAction(2);
    EXPECT_EQ(handler(*owner).interactingPartner(), nullptr);  // stopped
}

// The count holds the repeats after the first attempt. Three matings in a row give 0, 1 and 2, and
// at 2 the engine wanders instead, which shows as -0.01 in place of 1.
TEST_F(BehaviorAIChoiceTest, TheSamePartnerAtMostTwiceInARow) {
    sense();
    mate->metabolism->connectedness = 10.0f;
    e->performAction(7);
    EXPECT_FLOAT_EQ(e->valueRet, 1.0f);
    EXPECT_EQ(e->previousPartnerID, mate->id);
    EXPECT_EQ(e->qtInteractionsWithThisPartner, 0);
    e->performAction(7);
    EXPECT_FLOAT_EQ(e->valueRet, 1.0f);
    EXPECT_EQ(e->qtInteractionsWithThisPartner, 1);
    e->performAction(7);
    EXPECT_FLOAT_EQ(e->valueRet, -0.01f);  // wandered
    EXPECT_EQ(e->qtInteractionsWithThisPartner, 2);

    // Another partner in between starts the count again.
    GajoCitizen& other = citizen({0, 0, -2}, {0, 0, 1, 1, 1, 1});
    // Set by hand because both mates stand 2 from the owner, so a search could return either.
    e->closestMate = &other;
    e->performAction(7);
    EXPECT_EQ(e->previousPartnerID, other.id);
    EXPECT_EQ(e->qtInteractionsWithThisPartner, 0);
    // Back with the first mate the count is 0 again: it remembers the previous partner alone, not
    // each partner's total.
    e->closestMate = mate;
    e->performAction(7);
    EXPECT_FLOAT_EQ(e->valueRet, 1.0f);
    EXPECT_EQ(e->qtInteractionsWithThisPartner, 0);
}

// State 10 starts the count at 0, state 9 leaves it, state 11 raises it to 1 and the last 10 to 2.
// That is the third counted action with the same prey, so it becomes a wander.
TEST_F(BehaviorAIChoiceTest, TradingAndAttackingCountTogetherAndKnownTradesDoNot) {
    sense();
    e->performAction(10);
    e->performAction(9);  // not counted
    e->performAction(11);
    EXPECT_EQ(e->qtInteractionsWithThisPartner, 1);
    e->performAction(10);
    EXPECT_EQ(e->qtInteractionsWithThisPartner, 2);
    EXPECT_FLOAT_EQ(e->valueRet, -0.01f);  // the third one wandered
}

// The mate is sensed while the owner still lives, so there is a partner to count. The life state
// is checked later than the count but before any outcome is written.
TEST_F(BehaviorAIChoiceTest, ACitizenThatIsNotAliveOnlyRestsItsAnimationAndCounts) {
    sense();
    owner->iEstado = State::ZOMBIE;
    // Odd starting values, so that staying the same shows that the action wrote neither of them.
    e->valueRet = 4.0f;
    e->distanciaObjectivo = 7.0f;
    animations(*owner).interactionState = Anim::ATACA;
    e->performAction(7);
    EXPECT_EQ(animation(*owner), Anim::REPOUSO);
    EXPECT_EQ(e->previousPartnerID, mate->id);
    EXPECT_FLOAT_EQ(e->valueRet, 4.0f);
    EXPECT_FLOAT_EQ(e->distanciaObjectivo, 7.0f);
    EXPECT_FALSE(handler(*owner).isInteracting);
}

// --- emotion, snapshot and texts --------------------------------------------------------

TEST_F(BehaviorAIChoiceTest, EmotionFollowsMotivationAndUrgencyAndMoodFollowsEmotion) {
    e->rewards->_mot = 1.0f;
    e->rewards->_urg = 0.0f;
    e->psy->mood = {0.5f, 0.5f, 0.5f};
    e->emotionalUpdate();
    EXPECT_FLOAT_EQ(e->psy->emotion.x, 0.775f);
    EXPECT_FLOAT_EQ(e->psy->emotion.y, 0.225f);
    EXPECT_FLOAT_EQ(e->psy->emotion.z, 0.0f);
    EXPECT_FLOAT_EQ(e->psy->mood.x, 0.51375f);
    EXPECT_FLOAT_EQ(e->psy->mood.y, 0.48625f);
    EXPECT_FLOAT_EQ(e->psy->mood.z, 0.475f);
    EXPECT_FLOAT_EQ(e->x, 0.775f);
    // Counts the updates of a living citizen. The last call in this test, made on a ZOMBIE, leaves
    // it at 2.
    EXPECT_EQ(e->time, 1);

    e->rewards->_mot = 1.0f;
    e->rewards->_urg = 1.0f;
    e->psy->mood = {1.0f, 1.0f, 0.0f};
    e->emotionalUpdate();
    EXPECT_FLOAT_EQ(e->psy->emotion.x, 1.0f);  // clamped
    EXPECT_FLOAT_EQ(e->psy->emotion.y, 1.0f);
    EXPECT_EQ(e->time, 2);

    owner->iEstado = State::ZOMBIE;
    e->emotionalUpdate();
    EXPECT_EQ(e->time, 2);
}

// The fields are set by hand, so the label is tested apart from performAction. For states 7 and 11
// the cooperative flag comes first: without it the gain of 5 is ignored. With it, a gain of
// exactly 1 still loses in state 7 and 1.5 wins.
TEST_F(BehaviorAIChoiceTest, SnapshotLabels) {
    struct Case {
        std::int32_t action;
        bool cooperative;
        float gain;
        const char* label;
    };
    const Case cases[] = {
        {0, false, 0, "Still"},
        {1, false, 0, "Move"},
        {2, false, 0, "Move"},
        {12, false, 0, "Move"},
        {3, false, 0, "Wander"},
        {4, false, 0, "Attempt_Social_Start"},
        {5, false, 0, "Attempt_Social_Conhecido"},
        {6, false, 0, "Attempt_Social_Desconhecido"},
        {7, false, 5, "Attempt_Social_NCoop"},
        {7, true, 1.5f, "Attempt_Social_Coop_Win"},
        {7, true, 1.0f, "Attempt_Social_Coop_Lose"},
        {8, false, 0, "Trade_Begin"},
        {9, false, 0, "Trade_Conhecido"},
        {10, false, 0, "Trade_Desconhecido"},
        {11, false, 5, "Trade_NCoop"},
        {11, true, 7, "Trade_Coop_Win"},
        {11, true, 0.5f, "Trade_Coop_Lose"},
    };
    // The order of the rows matters at the end: the last label written is the one that the two
    // numbers below must leave in place.
    for (const Case& k : cases) {
        e->actionPerformed = k.action;
        memory(*owner).isCooperativeInteractionC = k.cooperative;
        memory(*owner).ganhoTradingOrSocializing = k.gain;
        e->registaMemoria();
        EXPECT_EQ(e->snapshot.action, k.label) << k.action;
        EXPECT_EQ(e->snapshot.actionPerformed, k.action);
    }
    // Before the first choice, and outside the table, the label stays.
    for (std::int32_t s : {-1, 13}) {
        e->actionPerformed = s;
        e->registaMemoria();
        EXPECT_EQ(e->snapshot.action, "Trade_Coop_Lose") << s;
    }
    owner->iEstado = State::ZOMBIE;
    // Action 0 would read "Still" for a living citizen; for one that is not alive it reads "Move",
    // the label that cleanMemoria also writes.
    e->actionPerformed = 0;
    e->registaMemoria();
    EXPECT_EQ(e->snapshot.action, "Move");
}

TEST_F(BehaviorAIChoiceTest, SnapshotFields) {
    owner->transform().setPosition({1, 0, 2});
    owner->metabolism->chemicals = {4.0f, -1.0f, 9.0f};
    owner->metabolism->energy = 12.5f;
    owner->metabolism->connectedness = 7.5f;
    (*owner->blueprint->dna)[40] = 0;
    (*owner->blueprint->dna)[41] = 1;  // energy tolerance 2
    // A reference, so the values below go into the owner's own memory, from which the snapshot is
    // filled.
    MemoryOfRelationships& m = memory(*owner);
    m.duracaoMediaInteracoes = 2.5f;
    m.numeroInteracoes = 3;
    m.totalInteractionsN = 4;
    m.totalCooperativeInteractionsW = 1;
    m.typeOfInteraction = Type::TRADE;
    e->actionPerformed = 8;
    e->registaMemoria();

    // Also a reference, so the checks after cleanMemoria see the changed snapshot without fetching
    // it again.
    const BehaviorAI::Snapshot& s = e->snapshot;
    EXPECT_EQ(s.position, owner->transform().position());
    EXPECT_EQ(s.iEstado, State::VIVO);
    EXPECT_EQ(s.mood, e->psy->mood);
    EXPECT_EQ(s.emotion, e->psy->emotion);
    EXPECT_EQ(s.personality, e->psy->personality);
    EXPECT_FLOAT_EQ(s.duracaoMediaInteracoes, 2.5f);
    EXPECT_FLOAT_EQ(s.energy, 12.5f);
    EXPECT_FLOAT_EQ(s.connectedness, 7.5f);
    // The negative amount arrives unchanged: the snapshot does not clamp the chemicals.
    EXPECT_EQ(s.chemicals, Vector3(4, -1, 9));
    EXPECT_EQ(s.blueprint.get(), owner->blueprint->dna.get());  // shared, not copied
    EXPECT_EQ(s.numeroInteracoes, 3);
    EXPECT_EQ(s.totalInteractionsN, 4);
    EXPECT_EQ(s.totalCooperativeInteractionsW, 1);
    EXPECT_EQ(s.typeOfInteraction, Type::TRADE);
    EXPECT_FLOAT_EQ(s.energyTolerance, 2.0f);
    EXPECT_EQ(s.actionPerformed, 8);

    owner->iEstado = State::ZOMBIE;
    // Resets the counts, the interaction type and the action to those of a plain move, and takes
    // over the new life state. The energy recorded earlier stays.
    e->cleanMemoria();
    EXPECT_EQ(s.action, "Move");
    EXPECT_EQ(s.iEstado, State::ZOMBIE);
    EXPECT_EQ(s.numeroInteracoes, 0);
    EXPECT_EQ(s.totalInteractionsN, 0);
    EXPECT_EQ(s.totalCooperativeInteractionsW, 0);
    EXPECT_EQ(s.typeOfInteraction, Type::VOID);
    EXPECT_EQ(s.actionPerformed, 1);
    // The snapshot's action became 1, but the engine's own field keeps 8.
    EXPECT_EQ(e->actionPerformed, 8);
    EXPECT_FLOAT_EQ(s.energy, 12.5f);
}

// The flags are set directly, without sensing. The text starts with a space and names the flags in
// a fixed order, so a flag printed under another's name would show up.
TEST_F(BehaviorAIChoiceTest, SensorText) {
    e->bFome = true;
    e->bPreyExists = true;
    e->bDesconhecido = true;
    e->bNInteract = true;
    EXPECT_EQ(e->showSensors(),
              " FOME-True HEAT-False PERTO_PREY-False PREY_EXISTS-True PERTO_MATE-False"
              " MATE_EXISTS-False CONHECIDO-False DESCONHECIDO-True INTERACT-False"
              " NINTERACT-True EMERGENCY-False");
}

// Fixes the whole text, line breaks and dash counts included. The step is 0 because no emotional
// update has run, and numbers lose their trailing zeros, so 1.0 reads 1.
TEST_F(BehaviorAIChoiceTest, DebugText) {
    e->psy->personality = {0.5f, 0.25f, 1.0f};
    e->psy->mood = {0.1f, 0.2f, 0.3f};
    e->psy->emotion = {0.775f, 0.0f, 1.0f};
    e->lastActionPerformed = 7;
    e->rewards->rTotal = 1.5f;
    e->rewards->_mot = 0.25f;
    e->rewards->_urg = 0.125f;
    e->sucessoAccaoAnterior = 0.75f;
    e->bHeat = true;
    e->bPertoMate = true;
    IndividualRelatioship a;
    a.id = 3;
    a.qtInteractions = 2;
    a.qtCooperations = 1;
    IndividualRelatioship b;
    b.id = 8;
    b.qtInteractions = 1;
    // Each partner is written as id, interactions and cooperations: a gives (3,2,1), and b, whose
    // cooperations were never set, gives (8,1,0).
    memory(*owner).listOfInteractionPartners = {a, b};

    const std::string expected =
        "\nTime Step 0\n"
        "Personality: 0.5 0.25 1\n-PERSONALITY" +
        std::string(54, '-') +
        "\nMood: 0.1 0.2 0.3\n"
        "Emotion: 0.775 0 1\n"
        "\n-HISTORICAL" +
        std::string(57, '-') + "\n" +
        "Interactions w/:(3,2,1) (8,1,0) "
        "\n\n-LAST" +
        std::string(66, '-') + "\n" +
        "Last action Performed: 7\n"
        "RTot: 1.5\nMot: 0.25\nUrg: 0.125\nDom: 0\n"
        "sucessoAccaoAnterior: 0.75"
        "Last actions: 7\n"
        "Fome: False; Heat: True; bPertoPrey: False; bPertoMate: True\n";
    EXPECT_EQ(e->getDebugString(), expected);
    // The text is returned and also kept in the engine.
    EXPECT_EQ(e->debugString, expected);
}

// The debug text writes numbers as the statistics log does (one form for both).
TEST_F(BehaviorAIChoiceTest, DebugTextNumbersTakeTheLogLinesForm) {
    e->rewards->rTotal = 1.0f / 3.0f;
    e->rewards->_mot = 0.00001f;
    e->rewards->_urg = 12345678.0f;
    const std::string text = e->getDebugString();
    for (float v : {1.0f / 3.0f, 0.00001f, 12345678.0f}) {
        SCOPED_TRACE(v);
        // The colon in front and the line break behind make sure that the whole number matches,
        // not just part of a longer one.
        EXPECT_NE(text.find(": " + Utils::toText(v) + "\n"), std::string::npos) << text;
    }
    // The fixed texts catch a change of toText itself, which the loop above would follow without
    // failing.
    EXPECT_NE(text.find("RTot: 0.3333333\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Mot: 1E-05\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Urg: 1.234568E+07\n"), std::string::npos) << text;
}

// The partners, the psyche, the chain, the rewards and the dispatcher are let go. The actions
// object stays but loses its owner and animations.
TEST_F(BehaviorAIChoiceTest, TeardownDropsEveryReferenceAndDisarmsTheDispatcher) {
    sense();
    // Kept as a plain pointer because die empties the engine's own reference, and the dispatcher
    // is still examined afterwards.
    Dispatcher* d = e->dispatcher.get();
    ASSERT_NE(d, nullptr);
    e->die();
    EXPECT_FALSE(e->closestMate);
    EXPECT_FALSE(e->closestPrey);
    EXPECT_EQ(e->Interacao(), nullptr);
    EXPECT_EQ(e->psy, nullptr);
    EXPECT_EQ(e->myMarkov, nullptr);
    EXPECT_EQ(e->rewards, nullptr);
    EXPECT_FALSE(e->dispatcher);
    EXPECT_EQ(d->owner(), nullptr);
    EXPECT_FALSE(d->isActive());
    ASSERT_NE(e->actions, nullptr);
    EXPECT_EQ(e->actions->owner(), nullptr);
    EXPECT_EQ(e->actions->myanimations, nullptr);
    // A torn-down engine ticks no more.
    e->processBehavior();
    // There is nothing to compare: the calls must return although the references they would use
    // are gone.
    e->performAction(3);
}

}  // namespace
}  // namespace crowd
