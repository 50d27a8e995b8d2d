/*
 * Checks how Rewards turns a citizen's stores and its current encounter into a number, and how
 * that number is carried to the next tick. The fixture wires one owner with a real engine and
 * handler, but swaps the engine's actions for a recorder, so trial trades and courtships can be
 * counted. mot() and urg() give the two parts, calculatesAppraisal() weighs them and spends the
 * stored bonus, and determinesBonusReward() stores the next one. The tests steer all this by
 * writing the memory, the metabolism and the engine's goal distance directly.
 */
#include "crowd/behaviour/rewards.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/behaviour/behaviour_test_support.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_test_support.hpp"

namespace crowd {
namespace {

using Type = MemoryOfRelationships::TypeRelationship;

class RewardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetClassWideState();
        // The order matters: the engine is built on the owner, and the rewards, handler and memory
        // pointers are then read out of that engine.
        owner = &test_support::makeCitizen(world, 1);
        partner = &test_support::makeCitizen(world, 2);
        owner->behavior = std::make_unique<BehaviorAI>(*owner);
        engine = owner->behavior.get();
        rewards = engine->rewards.get();
        handler = engine->Interacao();
        memory = &handler->Memoria;
        auto recording = std::make_unique<test_support::RecordingActions>(*owner, *memory);
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards and
        // the engine owns the recorder. Rewards was built earlier with the engine, yet its trials
        // reach this replacement.
        actions = recording.get();
        engine->actions = std::move(recording);
        setStores(50.0f, 50.0f, 30.0f, 30.0f);
    }

    // Both stores are set together with their thresholds because urgency depends on the level
    // relative to its threshold, not on the level alone.
    void setStores(float energy, float connectedness, float hungerThreshold, float heatThreshold) {
        owner->metabolism->energy = energy;
        owner->metabolism->connectedness = connectedness;
        owner->metabolism->gajoFomeEnergyThereshold = hungerThreshold;
        owner->metabolism->connectednessLevelForSuccessThreshold = heatThreshold;
    }
    // Both halves are needed for a trial: the flag without a partner, or a partner without the
    // flag, starts none.
    void linkWithPartner() {
        handler->isInteracting = true;
        handler->interactingPartner(partner);
    }

    // Declared first and so destroyed last; the pointers below are plain borrowed ones that SetUp
    // fills in for each test.
    platform::World world;
    GajoCitizen* owner = nullptr;
    GajoCitizen* partner = nullptr;
    BehaviorAI* engine = nullptr;
    Rewards* rewards = nullptr;
    InteractionHandler* handler = nullptr;
    MemoryOfRelationships* memory = nullptr;
    test_support::RecordingActions* actions = nullptr;
};

TEST_F(RewardsTest, ConstructedWithItsEngineAndTheEnginesLinkHandler) {
    EXPECT_EQ(rewards->_parent, engine);
    EXPECT_EQ(rewards->_interaction, handler);
    EXPECT_FLOAT_EQ(rewards->mWeight, 0.25f);
    EXPECT_FLOAT_EQ(rewards->uWeight, 0.25f);
    EXPECT_FLOAT_EQ(rewards->dWeight, 0.25f);
    EXPECT_TRUE(rewards->debugString.empty());
    EXPECT_FLOAT_EQ(rewards->_dom, 0.0f);
}

TEST_F(RewardsTest, MotivationByTypeOfEncounterClampedToTheUnitRange) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Type type;
        float gain;
        bool cooperative;
        float connectedness;
        float distance;
        float expected;
        const char* what;
    };
    // VOID rows follow 1 / distance: 4 gives 0.25, 0.5 gives 2 and is cut to 1. TRADE rows follow
    // (1 - 1 / gain) * 0.85: a gain of -2 gives 1.5 * 0.85 = 1.275, cut to 1, while a gain of 0
    // must yield 0 instead of a division. SOCIAL rows fit 1 - 0^connectedness, so an empty store
    // gives 0 and a positive one 1. The last row has a distance that would give 1 if an unknown
    // type were treated as VOID.
    const Case cases[] = {
        {Type::VOID, 0, false, 50, 100.0f, 0.01f, "far goal"},
        {Type::VOID, 0, false, 50, 4.0f, 0.25f, "goal at 4"},
        {Type::VOID, 0, false, 50, 0.5f, 1.0f, "2, clamped"},
        {Type::VOID, 0, false, 50, 0.0f, 1.0f, "infinity, clamped"},
        {Type::VOID, 0, false, 50, inf, 0.0f, "no goal at all"},
        {Type::TRADE, 7.0f, false, 50, 1, (1.0f - 1.0f / 7.0f) * 0.85f, "gain 7"},
        {Type::TRADE, 100.0f, false, 50, 1, 0.99f * 0.85f, "gain 100"},
        {Type::TRADE, 1.0f, false, 50, 1, 0.0f, "gain 1"},
        {Type::TRADE, 0.5f, false, 50, 1, 0.0f, "negative, clamped"},
        {Type::TRADE, -2.0f, false, 50, 1, 1.0f, "1.275, clamped"},
        {Type::TRADE, 0.0f, true, 50, 1, 0.0f, "no gain"},
        {Type::SOCIAL, 3.0f, true, 10.0f, 1, 1.0f, "cooperative, some connectedness"},
        {Type::SOCIAL, 3.0f, true, 0.0f, 1, 0.0f, "0^0 = 1"},
        {Type::SOCIAL, 3.0f, true, -5.0f, 1, 0.0f, "floored at 0"},
        {Type::SOCIAL, 3.0f, false, 10.0f, 1, 0.0f, "not cooperative"},
        {static_cast<Type>(7), 3.0f, true, 10.0f, 0.5f, 0.0f, "unknown type"},
    };
    for (const Case& c : cases) {
        memory->typeOfInteraction = c.type;
        memory->ganhoTradingOrSocializing = c.gain;
        memory->isCooperativeInteractionC = c.cooperative;
        owner->metabolism->connectedness = c.connectedness;
        engine->distanciaObjectivo = c.distance;
        EXPECT_NEAR(rewards->mot(), c.expected, 1e-5f) << c.what;
    }
    // The handler is not interacting here, so even the TRADE row with a gain of 0 must not start a
    // trial.
    EXPECT_TRUE(actions->trades.empty());
    EXPECT_TRUE(actions->courtships.empty());
}

TEST_F(RewardsTest, UrgencyByTypeOfEncounterClampedToTheUnitRange) {
    struct Case {
        Type type;
        float energy;
        float connectedness;
        float expected;
        const char* what;
    };
    // Thresholds: hunger 30, heat 20.
    const Case cases[] = {
        {Type::VOID, 30, 20, 0.5f, "both at their thresholds"},
        {Type::VOID, 0, 0, 1.0f, "both empty: 2, clamped"},
        {Type::VOID, -10, -3, 1.0f, "floored at 0"},
        {Type::VOID, 60, 40, 0.125f, "two thresholds' worth each"},
        {Type::VOID, 60, 0, 1.0f, "1.0625, clamped"},
        {Type::TRADE, 30, 0, 0.5f, "energy at its threshold"},
        {Type::TRADE, 0, 40, 1.0f, "energy empty"},
        {Type::TRADE, 60, 0, 0.125f, "connectedness ignored"},
        {Type::SOCIAL, 0, 20, 0.5f, "connectedness at its threshold"},
        {Type::SOCIAL, 60, 40, 0.125f, "energy ignored"},
        {Type::SOCIAL, 60, -1, 1.0f, "connectedness empty"},
        {static_cast<Type>(3), 0, 0, 0.0f, "unknown type"},
    };
    // The figures fit one term per store, 0.25 to the power of level / threshold, with the level
    // floored at 0. VOID adds both terms: 60 of 30 and 40 of 20 give 0.0625 each, together 0.125.
    // TRADE and SOCIAL fit twice their own term: 0.5 at the threshold, 0.125 at double it, and 2
    // when empty, cut to 1.
    for (const Case& c : cases) {
        memory->typeOfInteraction = c.type;
        setStores(c.energy, c.connectedness, 30.0f, 20.0f);
        EXPECT_NEAR(rewards->urg(), c.expected, 1e-6f) << c.what;
    }
}

TEST_F(RewardsTest, AnUnpricedTradeInALinkIsPricedByTrialFirst) {
    memory->typeOfInteraction = Type::TRADE;
    linkWithPartner();
    // The gain still in memory is 0, which counts as unpriced. The trial leaves 7 there, and the
    // same mot() call already uses it: (1 - 1/7) * 0.85, about 0.729.
    actions->tradeGain = 7.0f;
    EXPECT_NEAR(rewards->mot(), (1.0f - 1.0f / 7.0f) * 0.85f, 1e-6f);
    ASSERT_EQ(actions->trades.size(), 1u);
    EXPECT_EQ(actions->trades[0].partner, partner);
    EXPECT_FALSE(actions->trades[0].forReal);
    // Priced now: no second trial.
    rewards->mot();
    EXPECT_EQ(actions->trades.size(), 1u);
    EXPECT_TRUE(actions->courtships.empty());
}

TEST_F(RewardsTest, AnUnpricedCourtshipInALinkIsTriedFirst) {
    memory->typeOfInteraction = Type::SOCIAL;
    // Some connectedness is needed, since with an empty store the motivation would be 0 even for
    // an accepted courtship.
    owner->metabolism->connectedness = 10.0f;
    linkWithPartner();
    actions->courtshipAccepted = true;
    EXPECT_FLOAT_EQ(rewards->mot(), 1.0f);
    ASSERT_EQ(actions->courtships.size(), 1u);
    EXPECT_EQ(actions->courtships[0].partner, partner);
    EXPECT_FALSE(actions->courtships[0].forReal);

    actions->courtshipAccepted = false;
    EXPECT_FLOAT_EQ(rewards->mot(), 0.0f);  // a courtship sets no gain: tried again
    EXPECT_EQ(actions->courtships.size(), 2u);
    EXPECT_TRUE(actions->trades.empty());
}

TEST_F(RewardsTest, NoTrialOutsideALinkWithoutAPartnerOrWithAGain) {
    struct Case {
        bool interacting;
        bool withPartner;
        float gain;
    };
    // Each row breaks one condition for a trial: no interaction, no partner, or a gain that is
    // already known.
    const Case cases[] = {{false, true, 0.0f}, {true, false, 0.0f}, {true, true, 2.0f}};
    for (Type type : {Type::TRADE, Type::SOCIAL, Type::VOID}) {
        for (const Case& c : cases) {
            memory->typeOfInteraction = type;
            memory->ganhoTradingOrSocializing = c.gain;
            handler->isInteracting = c.interacting;
            handler->interactingPartner(c.withPartner ? partner : nullptr);
            rewards->mot();
        }
    }
    EXPECT_TRUE(actions->trades.empty());
    EXPECT_TRUE(actions->courtships.empty());
    // A partner that has been destroyed counts as none.
    memory->typeOfInteraction = Type::TRADE;
    // The loop left a gain of 2 behind. Without this reset the trial would be skipped because of
    // that gain, and the check on the destroyed partner would prove nothing.
    memory->ganhoTradingOrSocializing = 0.0f;
    linkWithPartner();
    world.destroyImmediate(partner->gameObject());
    rewards->mot();
    EXPECT_TRUE(actions->trades.empty());
}

TEST_F(RewardsTest, AppraisalWeighsMotivationAndUrgencyAndSpendsTheBonus) {
    memory->typeOfInteraction = Type::VOID;
    engine->distanciaObjectivo = 2.0f;      // mot 0.5
    setStores(30.0f, 20.0f, 30.0f, 20.0f);  // urg 0.5
    engine->sucessoAccaoAnterior = 0.125f;
    EXPECT_FLOAT_EQ(rewards->calculatesAppraisal(), 0.5f * 0.25f + 0.5f * 0.25f + 0.125f);
    EXPECT_FLOAT_EQ(rewards->_mot, 0.5f);
    EXPECT_FLOAT_EQ(rewards->_urg, 0.5f);
    EXPECT_FLOAT_EQ(rewards->rTotal, 0.375f);
    // The bonus is used up by the appraisal that adds it, so a second appraisal without a new
    // bonus would not count it twice.
    EXPECT_FLOAT_EQ(engine->sucessoAccaoAnterior, 0.0f);
}

TEST_F(RewardsTest, BonusIsTheAppraisalWhenTheActionMetItsPartnerOrPaid) {
    struct Case {
        int action;
        bool nearPrey;
        bool nearMate;
        float value;
        float expected;
    };
    // Being near counts for particular actions: prey for 2 and 3, a mate for 1 and 3. In those
    // cases the appraisal is stored even when negative. Otherwise it is stored if positive, and 0
    // is stored if not, whatever the action number.
    const Case cases[] = {
        {2, true, false, -0.3f, -0.3f},  // moved to a near prey
        {3, true, false, 0.0f, 0.0f},
        {3, true, true, -0.3f, -0.3f},
        {1, false, true, -0.2f, -0.2f},  // moved to a near mate
        {3, false, true, -0.2f, -0.2f},
        {1, true, false, -0.2f, 0.0f},  // a near prey does not count for the mate move
        {2, false, true, -0.2f, 0.0f},  // nor a near mate for the prey move
        {0, true, true, -0.5f, 0.0f},
        {7, false, false, 0.7f, 0.7f},  // any positive appraisal
        {2, false, false, 0.4f, 0.4f},
        {2, false, false, 0.0f, 0.0f},
        {11, true, true, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        engine->bPertoPrey = c.nearPrey;
        engine->bPertoMate = c.nearMate;
        // A leftover value that no row expects, so a row expecting 0 passes only if the bonus is
        // really overwritten.
        engine->sucessoAccaoAnterior = 5.0f;
        rewards->determinesBonusReward(c.action, c.value);
        EXPECT_FLOAT_EQ(engine->sucessoAccaoAnterior, c.expected)
            << "action " << c.action << " value " << c.value;
    }
}

TEST_F(RewardsTest, AppraisalsAccumulateFromTickToTick) {
    memory->typeOfInteraction = Type::VOID;
    setStores(0.0f, 0.0f, 30.0f, 30.0f);  // urgency 1 throughout
    struct Tick {
        float distance;
        float expected;
    };
    // Before the bonus: 0.25 * mot + 0.25 = 0.4, then 0.3, then 0.3.
    const Tick ticks[] = {{1.0f / 0.6f, 0.4f}, {5.0f, 0.7f}, {5.0f, 1.0f}};
    // The appraisal spends the old bonus and the call after it stores the whole reward as the new
    // one, which is why the sum grows: 0.4, then 0.3 + 0.4 = 0.7, then 0.3 + 0.7 = 1.0. Action 0
    // earns the bonus through the positive value alone.
    for (const Tick& t : ticks) {
        engine->distanciaObjectivo = t.distance;
        const float reward = rewards->calculatesAppraisal();
        rewards->determinesBonusReward(0, reward);
        EXPECT_NEAR(reward, t.expected, 1e-5f);
        EXPECT_NEAR(engine->sucessoAccaoAnterior, t.expected, 1e-5f);
    }
}

TEST_F(RewardsTest, DieDropsTheEngineAndHandler) {
    memory->typeOfInteraction = Type::VOID;
    engine->distanciaObjectivo = 1.0f;
    engine->sucessoAccaoAnterior = 0.5f;
    // Only the links held by Rewards are cleared; the engine lives on, so its fields can still be
    // read below. A goal at distance 1 would otherwise give a motivation of 1.
    rewards->die();
    EXPECT_EQ(rewards->_parent, nullptr);
    EXPECT_EQ(rewards->_interaction, nullptr);
    EXPECT_FLOAT_EQ(rewards->mot(), 0.0f);
    EXPECT_FLOAT_EQ(rewards->urg(), 0.0f);
    EXPECT_FLOAT_EQ(rewards->calculatesAppraisal(), 0.0f);
    rewards->determinesBonusReward(3, 1.0f);
    // Still the value set before die(): neither the appraisal spent it nor the call with 1.0
    // replaced it.
    EXPECT_FLOAT_EQ(engine->sucessoAccaoAnterior, 0.5f);
}

}  // namespace
}  // namespace crowd
