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
    void SetUp() override { resetClassWideState(); }
    platform::World world;
};

TEST_F(BehaviorAITest, PersonalityComesFromTheGenomeAndMoodIsDrawnFresh) {
    GajoCitizen& citizen = test_support::makeCitizen(world, 0);
    Genome& g = citizen.blueprint->dna;
    for (int i = 22; i < 28; ++i) (*g)[static_cast<std::size_t>(i)] = 1;  // P = 63
    (*g)[28] = 1;                                                         // A = 1
    (*g)[35] = 1;                                                         // D = 2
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

}  // namespace
}  // namespace crowd
