/*
 * Tests the arithmetic that turns a level into damage per kick, and the lookup of a fighter's
 * health bar. A level gives a number of hits, its reciprocal is the damage, and repeated
 * subtraction from a full bar gives the real number of kicks. The exact float comparisons are
 * deliberate, since rounding decides whether a fight takes one kick more than its table says.
 */
#include "game/arena/fight_damage.hpp"

#include <gtest/gtest.h>

#include "game/game_test.hpp"
#include "platform/ui/image.hpp"

using namespace game;
using namespace platform;

namespace {
class FightDamageTest : public game_test::GameTest {};
}  // namespace

TEST_F(FightDamageTest, KicksFromFullHealthAreTheTableCountOrOneMore) {
    for (int level = 3; level <= 17; ++level) {
        for (bool enemy : {true, false}) {
            const int n =
                enemy ? FightDamage::enemyHitsFor(level) : FightDamage::playerHitsFor(level);
            const float damage =
                enemy ? FightDamage::enemyDamage(level) : FightDamage::playerDamage(level);
            // Exact equality holds only if the damage is computed by the same float division, 1
            // over the table count.
            EXPECT_EQ(damage, 1.0f / static_cast<float>(n)) << level;
            const int kicks = FightDamage::kicksFromFull(damage);
            // Taking off 1/n in floats n times can leave a tiny remainder above zero, which needs
            // one more kick.
            EXPECT_TRUE(kicks == n || kicks == n + 1)
                << level << (enemy ? " enemy " : " player ") << kicks;
        }
        // The player's rooster always survives fewer kicks than the enemy.
        EXPECT_LT(FightDamage::kicksFromFull(FightDamage::playerDamage(level)),
                  FightDamage::kicksFromFull(FightDamage::enemyDamage(level)))
            << level;
    }
}

TEST_F(FightDamageTest, QuotedCountsHoldInThirtyTwoBitArithmetic) {
    struct Case {
        int level;
        bool enemy;
        int kicks;
    };
    for (const Case& c :
         {Case{3, true, 10}, Case{9, true, 70}, Case{4, true, 16}, Case{5, true, 36},
          Case{3, false, 8}, Case{4, false, 14}, Case{5, false, 18}}) {
        // These counts are what a player really needs, rounding included, so they may be one above
        // the table's number.
        const float damage =
            c.enemy ? FightDamage::enemyDamage(c.level) : FightDamage::playerDamage(c.level);
        EXPECT_EQ(FightDamage::kicksFromFull(damage), c.kicks) << c.level << " " << c.enemy;
    }
    // The three values are the float forms of 1/10, 1/55 and 1/130.
    EXPECT_EQ(FightDamage::enemyDamage(3), 0.1f);
    EXPECT_EQ(FightDamage::playerDamage(11), 0.018181818f);
    EXPECT_EQ(FightDamage::enemyDamage(17), 0.0076923077f);
}

TEST_F(FightDamageTest, LevelsWithoutAnEntryDoNoDamageAndTheFillStaysInRange) {
    for (int level : {-1, 0, 1, 2}) {
        EXPECT_EQ(FightDamage::enemyDamage(level), 0.0f) << level;
        EXPECT_EQ(FightDamage::playerDamage(level), 0.0f) << level;
    }
    // Zero damage would never empty the bar, so the count is given as 0 instead of looping for
    // ever.
    EXPECT_EQ(FightDamage::kicksFromFull(0.0f), 0);
    // 0.05 - 0.125 is below zero and is held at 0; in the next check, 1.0 + 0.5 is held at 1.
    EXPECT_EQ(FightDamage::afterHit(0.05f, 0.125f), 0.0f);
    EXPECT_EQ(FightDamage::afterHit(1.0f, -0.5f), 1.0f);
}

TEST_F(FightDamageTest, TheHealthBarIsTheFirstChildsFirstChildsFirstChild) {
    auto& fighter = world.createGameObject("Fighter");
    auto& canvas = world.createGameObject("Canvas");
    canvas.transform().setParent(&fighter.transform());
    auto& frame = world.createGameObject("Frame");
    frame.transform().setParent(&canvas.transform());
    auto& other = world.createGameObject("Other");
    other.transform().setParent(&canvas.transform());
    // A second child of the canvas with an Image of its own. The lookup must follow first children
    // only and never pick up this 0.7.
    other.addComponent<Image>().setFillAmount(0.7f);
    // The frame has no child yet, so there is no bar; health then reads as 0 instead of failing.
    EXPECT_EQ(FightDamage::healthBar(fighter), nullptr);
    EXPECT_EQ(FightDamage::health(fighter), 0.0f);
    auto& fill = world.createGameObject("Fill");
    fill.transform().setParent(&frame.transform());
    fill.addComponent<Image>().setFillAmount(0.4f);
    EXPECT_EQ(FightDamage::health(fighter), 0.4f);
}

// The tables end at level 17; a fight of level 18 and above must still be winnable and
// losable, so both roosters take level 17's damage rather than none.
TEST_F(FightDamageTest, BothRoostersOfLevelEighteenAndAboveTakeLevelSeventeensDamage) {
    // The value 100 shows that level 17's entry serves as a ceiling for higher levels, not just
    // for the next one.
    for (int level : {18, 19, 100}) {
        EXPECT_EQ(FightDamage::enemyHitsFor(level), 130) << level;
        EXPECT_EQ(FightDamage::enemyDamage(level), FightDamage::enemyDamage(17)) << level;
        EXPECT_GT(FightDamage::kicksFromFull(FightDamage::enemyDamage(level)), 0) << level;
        EXPECT_EQ(FightDamage::playerHitsFor(level), 95) << level;
        EXPECT_EQ(FightDamage::playerDamage(level), FightDamage::playerDamage(17)) << level;
        EXPECT_GT(FightDamage::kicksFromFull(FightDamage::playerDamage(level)), 0) << level;
    }
}
