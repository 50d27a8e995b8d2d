/*
 * Checks how a Psychology fills its two random vectors. A scripted random source fixes the draw
 * order, a seeded one checks the range over 200 objects, and a second call of the initialiser
 * shows what it leaves alone. The random source is shared by the whole class-wide state, so its
 * script or seed must be set before the draws it is meant to feed.
 */
#include "crowd/behaviour/psychology.hpp"

#include <gtest/gtest.h>

#include "crowd/class_wide.hpp"
#include "platform/core/random.hpp"

namespace crowd {
namespace {

using platform::Random;

class PsychologyTest : public ::testing::Test {
  protected:
    void SetUp() override { resetClassWideState(); }
};

TEST_F(PsychologyTest, MoodThenEmotionAreDrawnComponentByComponent) {
    Random::script({0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    Psychology psy;
    // Zero left means that all six scripted values were used, so construction takes at least six
    // draws.
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_EQ(psy.personality, platform::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(psy.mood.x, 0.1f);
    EXPECT_FLOAT_EQ(psy.mood.y, 0.2f);
    EXPECT_FLOAT_EQ(psy.mood.z, 0.3f);
    EXPECT_FLOAT_EQ(psy.emotion.x, 0.4f);
    EXPECT_FLOAT_EQ(psy.emotion.y, 0.5f);
    EXPECT_FLOAT_EQ(psy.emotion.z, 0.6f);
}

TEST_F(PsychologyTest, MoodAndEmotionLieInTheUnitRange) {
    Random::initState(1234);
    for (int i = 0; i < 200; ++i) {
        Psychology psy;
        for (const platform::Vector3& v : {psy.mood, psy.emotion})
            for (float c : {v.x, v.y, v.z}) {
                EXPECT_GE(c, 0.0f);
                EXPECT_LE(c, 1.0f);
            }
    }
}

TEST_F(PsychologyTest, ReinitialisingRedrawsOnlyMoodAndEmotion) {
    Psychology psy;
    psy.personality = {0.25f, 0.5f, 0.75f};
    // Set after construction, so these values feed the redraw: the three ones go to mood, the
    // three zeros to emotion.
    Random::script({1.0, 1.0, 1.0, 0.0, 0.0, 0.0});
    psy.init_Mood_Emotion();
    EXPECT_EQ(psy.mood, platform::Vector3(1, 1, 1));
    EXPECT_EQ(psy.emotion, platform::Vector3(0, 0, 0));
    EXPECT_EQ(psy.personality, platform::Vector3(0.25f, 0.5f, 0.75f));
}

}  // namespace
}  // namespace crowd
