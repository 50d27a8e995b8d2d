/*
 * Checks the enemy rooster's controller in a small scene with two fighters: how kicks reduce its
 * health, when it recoils, and how its defeat becomes a stored win. Kicks are delivered as trigger
 * events, so the distance between the fighters matters only to the enemy's reaction. Health
 * changes at once, while animator flags follow on the next step and the win is stored only after a
 * delay.
 */
#include "game/arena/enemy_new_ai.hpp"

#include <gtest/gtest.h>

#include "game/arena/fight_damage.hpp"
#include "game/state/opponent_key.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/image.hpp"

using namespace game;
using namespace platform;

namespace {

// Two fighters, each with its health bar at first child / first child / first child.
std::string arena(float enemyX) {
    return R"({"objects": [
  {"name": "PlayerRooster", "tag": "Player", "children": [{"name": "Bar", "children": [
      {"name": "Frame", "children": [{"name": "Fill", "components": [{"type": "Image"}]}]}]}]},
  {"name": "FootPiece", "tag": "Foot"},
  {"name": "EnemyRooster", "position": [)" +
           std::to_string(enemyX) + R"(, 0, 0],
   "components": [{"type": "Animator", "controller": "Game/Animators/EnemyRooster"}, {"type": "EnemyNewAI"}],
   "children": [{"name": "EBar", "children": [{"name": "EFrame", "children": [
      {"name": "EFill", "components": [{"type": "Image"}]}]}]}]}
]})";
}

class EnemyNewAITest : public game_test::GameTest {
  protected:
    // The player stands at the origin, so enemyX is also the distance between the fighters. The
    // default of 5 is too far for a recoil, while the tests that need a close enemy pass 1.
    EnemyNewAI& open(int level, float enemyX = 5.0f) {
        StaticVariables::LevelCounter = level;
        loadScene(arena(enemyX), "Gameplayfighting.json");
        world.step();
        return *world.findObjectOfType<EnemyNewAI>();
    }
    void kick(EnemyNewAI& e) {
        // Hands the enemy a collision with the object tagged Foot, without moving either fighter.
        world.deliverTriggerEnter(e.gameObject(), *world.find("FootPiece"));
    }
    Animator& anim(EnemyNewAI& e) { return *e.getComponent<Animator>(); }
};

}  // namespace

TEST_F(EnemyNewAITest, TheTenthKickAtLevelThreeBeatsTheEnemyAndWinsFiveSecondsLater) {
    Prefs::setString("UAERooster", "UAERooster");
    auto& e = open(3);
    // At level 3 a kick takes a tenth of the bar, so nine leave some health and the tenth brings
    // it to exactly zero.
    for (int i = 0; i < 9; ++i) kick(e);
    EXPECT_GT(FightDamage::health(e.gameObject()), 0.0f);
    kick(e);
    EXPECT_EQ(FightDamage::health(e.gameObject()), 0.0f);
    world.step();
    EXPECT_TRUE(anim(e).getBool("Death"));
    // Together with the step above this stays just short of five seconds, so the win must not be
    // stored yet; the next 0.2 seconds pass the mark.
    world.runFor(4.9);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), 0);
    world.runFor(0.2);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Defeated);
}

TEST_F(EnemyNewAITest, KicksAtLevelsWithoutAnEntryDoNoHarm) {
    auto& e = open(2);
    kick(e);
    // The hit is still registered through the shared flag, although level 2 has no damage to take
    // off.
    EXPECT_TRUE(StaticVariables::enemy1attack);
    EXPECT_EQ(FightDamage::health(e.gameObject()), 1.0f);
}

// The damage table ends at level 17; the last level's enemy must still be beatable.
TEST_F(EnemyNewAITest, TheEnemyOfLevelEighteenIsBeatenByKicksAndTheLevelIsWon) {
    Prefs::setString("UAERooster", "UAERooster");
    auto& e = open(18);
    // The count comes from level 17's damage, a 130th of the bar. Rounding can make one extra kick
    // necessary, so it is computed here rather than written as 130.
    const int kicks = FightDamage::kicksFromFull(FightDamage::enemyDamage(17));
    ASSERT_GE(kicks, 130);
    for (int i = 0; i < kicks - 1; ++i) kick(e);
    EXPECT_GT(FightDamage::health(e.gameObject()), 0.0f);
    kick(e);
    EXPECT_EQ(FightDamage::health(e.gameObject()), 0.0f);
    world.runFor(5.2);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Defeated);
}

TEST_F(EnemyNewAITest, AKickFromAfarHurtsWithoutARecoil) {
    auto& far = open(4, 5.0f);
    kick(far);
    world.step();
    EXPECT_LT(FightDamage::health(far.gameObject()), 1.0f);
    // Damage does not depend on distance, but the recoil does: at 5 units the enemy loses health
    // and stays in its Ground state.
    EXPECT_FALSE(anim(far).getBool("GetHit"));
    EXPECT_TRUE(anim(far).getBool("Ground"));
}

TEST_F(EnemyNewAITest, ACloseKickMakesItRecoilUntilTheNextReaction) {
    auto& near = open(4, 1.0f);
    kick(near);
    // Queued just before the step that draws it, so the reaction is fixed and GetHitInt must
    // become 2.
    Random::script({2});  // the recoil reaction
    world.step();
    EXPECT_TRUE(anim(near).getBool("GetHit"));
    EXPECT_EQ(anim(near).getInteger("GetHitInt"), 2);
    EXPECT_FALSE(anim(near).getBool("Ground"));
    world.step();  // the reaction is over: the hit flag is handed back
    EXPECT_FALSE(StaticVariables::enemy1attack);
}

TEST_F(EnemyNewAITest, OverABeatenPlayerItStandsIdle) {
    auto& e = open(3, 1.0f);
    // "Fill" is the player's bar and "EFill" the enemy's. Emptying it makes the player count as
    // beaten while the enemy is still at full health.
    world.find("Fill")->getComponent<Image>()->setFillAmount(0.0f);
    world.step();
    EXPECT_TRUE(anim(e).getBool("Ground"));
    EXPECT_FALSE(anim(e).getBool("Attack"));
}
