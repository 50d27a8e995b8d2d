/*
 * Exercises a citizen's decision engine from construction through its timed ticks to its end. Each
 * test first makes a citizen and sets the genes, stores or state it needs, then builds the engine
 * into the citizen's `behavior`, because construction already reads the genome, revives the owner
 * and starts the heartbeat. Time moves only where a test calls `runFor`. At the end of life
 * `cleanMemoria` records the snapshot before `die` drops the parts it was read from.
 */
#include "crowd/behaviour/behavior_ai.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_test_support.hpp"
#include "platform/core/random.hpp"

namespace crowd {
namespace {

class BehaviorAITest : public ::testing::Test {
  protected:
    // gtest builds a new fixture, and so a new world, for each test, but class-wide state outlives
    // both and has to be reset before a citizen is made.
    void SetUp() override { resetClassWideState(); }
    platform::World world;
};

TEST_F(BehaviorAITest, PersonalityComesFromTheGenomeAndMoodIsDrawnFresh) {
    GajoCitizen& citizen = test_support::makeCitizen(world, 0);
    Genome& g = citizen.blueprint->dna;
    // Six genes at 1 give 1+2+4+8+16+32 = 63, the largest six-bit value. The expected components
    // are the three numbers divided by 63, so 1, 1/63 and 2/63.
    for (int i = 22; i < 28; ++i) (*g)[static_cast<std::size_t>(i)] = 1;  // P = 63
    (*g)[28] = 1;                                                         // A = 1
    (*g)[35] = 1;                                                         // D = 2
    // The constructor must use up exactly six draws, in order: the first lands in mood.x and the
    // last in emotion.z. A draw added or moved there breaks the checks below.
    platform::Random::script({0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    citizen.behavior = std::make_unique<BehaviorAI>(citizen);
    BehaviorAI& engine = *citizen.behavior;

    EXPECT_EQ(platform::Random::scriptedLeft(), 0u);
    EXPECT_EQ(engine.psy->personality, citizen.blueprint->getPersonality());
    EXPECT_FLOAT_EQ(engine.psy->personality.x, 1.0f);
    EXPECT_FLOAT_EQ(engine.psy->personality.y, 1.0f / 63.0f);
    EXPECT_FLOAT_EQ(engine.psy->personality.z, 2.0f / 63.0f);
    EXPECT_FLOAT_EQ(engine.psy->mood.x, 0.1f);
    EXPECT_FLOAT_EQ(engine.psy->emotion.z, 0.6f);
}

TEST_F(BehaviorAITest, OwnsAHandlerWithAFreshMemoryAndRewardsThatUseIt) {
    GajoCitizen& citizen = test_support::makeCitizen(world, 4);
    citizen.behavior = std::make_unique<BehaviorAI>(citizen);
    BehaviorAI& engine = *citizen.behavior;
    ASSERT_NE(engine.Interacao(), nullptr);
    EXPECT_EQ(engine.owner(), &citizen);
    EXPECT_EQ(engine.Interacao()->_parent.get(), &citizen);
    EXPECT_EQ(engine.Interacao()->interactingPartner(), nullptr);
    EXPECT_FALSE(engine.Interacao()->isInteracting);
    EXPECT_EQ(engine.Interacao()->Memoria.idInteractionPartner, -1);
    ASSERT_NE(engine.rewards, nullptr);
    EXPECT_EQ(engine.rewards->_interaction, engine.Interacao());
    ASSERT_NE(engine.actions, nullptr);
    EXPECT_EQ(engine.actions->owner(), &citizen);

    engine.setDistanciaObjectivo(12.5f);
    EXPECT_FLOAT_EQ(engine.getDistanciaObjectivo(), 12.5f);
}

TEST_F(BehaviorAITest, ConstructionBringsTheOwnerToLifeAndStartsItsHeartbeatOnTheOwner) {
    GajoCitizen& citizen = test_support::makeCitizen(world, 2);
    // Starting from an inactive object in another state shows that the constructor itself sets
    // VIVO and activates the owner.
    citizen.iEstado = GajoCitizen::GajoState::INITIALIZE;
    citizen.gameObject().setActive(false);
    citizen.behavior = std::make_unique<BehaviorAI>(citizen);
    const BehaviorAI& engine = *citizen.behavior;
    EXPECT_EQ(citizen.iEstado, GajoCitizen::GajoState::VIVO);
    EXPECT_TRUE(citizen.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine.dispatcherSpeed, 0.09f);
    EXPECT_EQ(engine.lastActionPerformed, 255);
    EXPECT_EQ(engine.actionPerformed, -1);
    EXPECT_EQ(engine.previousPartnerID, -1);
    EXPECT_FLOAT_EQ(engine.distanceToClosestMate, 999999.0f);
    ASSERT_NE(engine.myMarkov, nullptr);
    EXPECT_EQ(engine.myMarkov->parent, &engine);
    EXPECT_TRUE(engine.dispatcherRoutine.running());
}

TEST_F(BehaviorAITest, EachTickRunsTheMetabolicStepOnlyWhileTheOwnerIsAlive) {
    world.setFrameStep(0.01f);
    GajoCitizen& citizen = test_support::makeCitizen(world, 0);
    citizen.metabolism->energy = 1000.0f;
    citizen.metabolism->digestionTime = 50.0f;
    citizen.behavior = std::make_unique<BehaviorAI>(citizen);
    // The first tick a second after the start, then one after each pause of 0.09 s and a
    // frame: about 1.0, 1.1, 1.2.
    world.runFor(1.265);
    // Each tick takes 1 off the digestion time, so three ticks turn 50 into 47. Stopping at 1.265
    // s leaves a margin on both sides, as the next tick is due at about 1.3 s.
    EXPECT_FLOAT_EQ(citizen.metabolism->digestionTime, 47.0f);

    citizen.iEstado = GajoCitizen::GajoState::ZOMBIE;
    // Long enough for more than one further tick, so an unchanged 47 means the heartbeat skipped
    // the metabolic step.
    world.runFor(0.27);
    EXPECT_FLOAT_EQ(citizen.metabolism->digestionTime, 47.0f);

    // A restart forgets the partners and runs one heartbeat, not two.
    citizen.iEstado = GajoCitizen::GajoState::VIVO;
    citizen.behavior->Interacao()->Memoria.listOfInteractionPartners.emplace_back();
    citizen.behavior->restart();
    EXPECT_TRUE(citizen.behavior->Interacao()->Memoria.listOfInteractionPartners.empty());
    world.runFor(1.265);
    // The restarted loop waits its first second again and then ticks three times, 47 to 44. An old
    // loop still running beside it would take off more.
    EXPECT_FLOAT_EQ(citizen.metabolism->digestionTime, 44.0f);

    citizen.stopAllRoutines();
    EXPECT_FALSE(citizen.behavior->dispatcherRoutine.running());
}

TEST_F(BehaviorAITest, CleanMemoriaRecordsAZombieSnapshotAndDieDropsEverything) {
    GajoCitizen& citizen = test_support::makeCitizen(world, 1);
    citizen.transform().setPosition({1, 2, 3});
    (*citizen.blueprint->dna)[40] = 1;  // energy tolerance 1
    citizen.metabolism->energy = -2.0f;
    citizen.metabolism->chemicals = {4.0f, -1.0f, 9.0f};
    citizen.behavior = std::make_unique<BehaviorAI>(citizen);
    BehaviorAI& engine = *citizen.behavior;
    engine.Interacao()->Memoria.numeroInteracoes = 5;
    engine.Interacao()->Memoria.duracaoMediaInteracoes = 2.5f;
    citizen.iEstado = GajoCitizen::GajoState::ZOMBIE;
    engine.cleanMemoria();

    const BehaviorAI::Snapshot& s = engine.snapshot;
    EXPECT_EQ(s.position, platform::Vector3(1, 2, 3));
    EXPECT_EQ(s.iEstado, GajoCitizen::GajoState::ZOMBIE);
    EXPECT_EQ(s.action, "Move");
    EXPECT_EQ(s.mood, engine.psy->mood);
    EXPECT_EQ(s.personality, engine.psy->personality);
    EXPECT_FLOAT_EQ(s.duracaoMediaInteracoes, 2.5f);
    EXPECT_FLOAT_EQ(s.energy, -2.0f);
    EXPECT_EQ(s.chemicals, platform::Vector3(4, -1, 9));
    EXPECT_EQ(s.blueprint.get(), citizen.blueprint->dna.get());
    // The count of 5 set above does not reach the snapshot, while the mean duration of 2.5 does.
    EXPECT_EQ(s.numeroInteracoes, 0);
    EXPECT_EQ(s.typeOfInteraction, MemoryOfRelationships::TypeRelationship::VOID);
    EXPECT_FLOAT_EQ(s.energyTolerance, 1.0f);
    EXPECT_EQ(s.actionPerformed, 1);

    // This has to follow the snapshot checks, since they compare with `psy`, which is null from
    // here on.
    engine.die();
    EXPECT_EQ(engine.Interacao(), nullptr);
    EXPECT_EQ(engine.psy, nullptr);
    EXPECT_EQ(engine.myMarkov, nullptr);
    EXPECT_EQ(engine.rewards, nullptr);
    EXPECT_FALSE(engine.closestMate);
}

}  // namespace
}  // namespace crowd
