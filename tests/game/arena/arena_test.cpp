// The arena: its controller, the player's fighting rooster and the revive offer.
#include <gtest/gtest.h>

#include "game/arena/ads.hpp"
#include "game/state/coin_balance.hpp"
#include "game/arena/fight_damage.hpp"
#include "game/arena/fight_rooster.hpp"
#include "game/arena/game_play_fighting.hpp"
#include "game/state/opponent_key.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/anim/animator.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/material.hpp"
#include "platform/render/skinned_mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

// Nests three objects with the Image on the innermost, the shape in which a fighter's health bar
// is looked up. The prefix keeps the names apart: "P" gives PBar, PFrame and PFill.
std::string bar(const std::string& prefix) {
    return R"({"name": ")" + prefix + R"(Bar", "children": [{"name": ")" + prefix +
           R"(Frame", "children": [{"name": ")" + prefix +
           R"(Fill", "components": [{"type": "Image"}]}]}]})";
}

// Each rooster's bar must stay its first child, because health is found by position and not by
// name. The component fields refer to other objects by name, so renaming an object here means
// changing those fields as well.
std::string arena() {
    return R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "AudioScript"}]},
  {"name": "PlayerRooster", "tag": "Player", "components": [
      {"type": "Animator", "controller": "Game/Animators/FightRooster"},
      {"type": "FightRooster"}, {"type": "FightRoosterInput"},
      {"type": "Ads", "gameplaybuttons": "Controls", "watchaddbutton": "WatchButton",
       "specialoffer": "Offer", "spendmoneybutton": "SpendButton"}],
   "children": [)" +
           bar("P") + R"(, {"name": "Model", "components": [
      {"type": "SkinnedMeshRenderer", "mesh": "Rooster", "material": "UK"}]},
      {"name": "cap", "active": false}, {"name": "helmet", "active": false},
      {"name": "helmetwithhairs", "active": false}, {"name": "leftmughalshoe", "active": false},
      {"name": "rightmughalshoe", "active": false}]},
  {"name": "EnemyRooster", "children": [)" +
           bar("E") + R"(]},
  {"name": "EnemyFootPiece", "tag": "EnemyFoot"},
  {"name": "Figures", "children": [{"name": "F0", "active": false},
      {"name": "F1", "active": false}, {"name": "F2", "active": false}]},
  {"name": "Points", "children": [{"name": "Start0", "position": [1, 0, 0]},
      {"name": "Start1", "position": [2, 0, 0]}, {"name": "Start2", "position": [3, 0, 0]},
      {"name": "Cam0", "position": [0, 5, 1]}, {"name": "Cam1", "position": [0, 5, 2]},
      {"name": "Cam2", "position": [0, 5, 3]}]},
  {"name": "Canvas", "children": [{"name": "Controls"}, {"name": "Pause", "active": false},
      {"name": "SettingsPanel", "active": false},
      {"name": "Offer", "active": false, "children": [
          {"name": "WatchButton", "components": [{"type": "Button"}]},
          {"name": "SpendButton", "components": [{"type": "Button"}]}]},
      {"name": "Coins", "components": [{"type": "Text"}]},
      {"name": "Stake", "components": [{"type": "Text"}]}]},
  {"name": "Arena", "components": [{"type": "GamePlayFighting",
    "countreyroosters": ["F0", "F1", "F2"], "Positions": ["Start0", "Start1", "Start2"],
    "CamPositions": ["Cam0", "Cam1", "Cam2"], "Gameplaybuttons": "Controls",
    "PauseScreen": "Pause", "settingsdialogue": "SettingsPanel", "earning": "Coins",
    "betworth": "Stake", "Player": "PlayerRooster", "cap": "cap", "helmet": "helmet",
    "helmetwithhairs": "helmetwithhairs", "leftmughalshoe": "leftmughalshoe",
    "rightmughalshoe": "rightmughalshoe"}]}
]})";
}

class ArenaTest : public game_test::GameTest {
  protected:
    void open(int level = 3) {
        // Set before the scene loads, so that everything in the scene starts out with the right
        // level.
        StaticVariables::LevelCounter = level;
        loadScene(arena(), "Gameplayfighting.json");
        world.step();
    }
    // Also finds inactive objects, which the tests need for the offer and the clothing. An unknown
    // name throws, so a typing error ends the test instead of dereferencing null.
    GameObject& object(const char* name) {
        for (auto* o : world.allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error(name);
    }
    Image& fill(const char* name) { return *object(name).getComponent<Image>(); }
    FightRooster& rooster() { return *world.findObjectOfType<FightRooster>(); }
    Ads& ads() { return *world.findObjectOfType<Ads>(); }
    void loseWith(int coins);
    void beat() {
        // Empties the bar directly instead of kicking; the step then lets the rooster notice that
        // it is beaten.
        fill("PFill").setFillAmount(0.0f);
        world.step();
    }
};

}  // namespace

TEST_F(ArenaTest, SetUpPaintsDressesAndPlacesForTheChallengedOpponent) {
    StaticVariables::selectedRooster = 13;  // France
    Prefs::setInt("Cap", 1);
    Prefs::setInt("Helmet", 1);
    Prefs::setInt("Mughalshoes", 1);
    Prefs::setString("AusRooster", "AusRooster");  // opponent index 1
    Prefs::setInt("Bet", 250);
    CoinBalance::write(900);
    open();
    EXPECT_EQ(object("Model").getComponent<SkinnedMeshRenderer>()->sharedMaterial()->name(),
              "France");
    // Both the cap and the helmet are owned, and the helmet wins: only one piece of headgear is
    // worn.
    EXPECT_FALSE(object("cap").activeSelf());
    EXPECT_TRUE(object("helmet").activeSelf());
    EXPECT_TRUE(object("leftmughalshoe").activeSelf());
    EXPECT_TRUE(object("rightmughalshoe").activeSelf());
    // Opponent index 1 selects the second entry of each list in the scene: figure F1, Start1 at x
    // = 2 and Cam1 at z = 2.
    EXPECT_TRUE(object("F1").activeSelf());
    EXPECT_FALSE(object("F0").activeSelf());
    EXPECT_EQ(object("PlayerRooster").transform().position().x, 2.0f);
    EXPECT_EQ(object("Main Camera").transform().position().z, 2.0f);
    EXPECT_EQ(object("Coins").getComponent<Text>()->text(), "$900");
    EXPECT_EQ(object("Stake").getComponent<Text>()->text(), "$250");
}

TEST_F(ArenaTest, WithoutAChosenRoosterTheModelKeepsItsMaterial) {
    // No rooster is selected and no purchase stored, so set-up must leave the material given in
    // the scene.
    open();
    EXPECT_EQ(object("Model").getComponent<SkinnedMeshRenderer>()->sharedMaterial()->name(), "UK");
}

TEST_F(ArenaTest, EnemyKicksFollowThePlayersTable) {
    for (auto [level, kicks] : {std::pair{3, 8}, std::pair{4, 14}, std::pair{5, 18}}) {
        // Each level loads the scene afresh, which brings the player's bar back to full before the
        // kicks are counted.
        open(level);
        int n = 0;
        // The limit of 100 ends the loop even if kicks do no damage; the count would then fail the
        // check below instead of hanging the test.
        while (fill("PFill").fillAmount() > 0.0f && n < 100) {
            world.deliverTriggerEnter(object("PlayerRooster"), object("EnemyFootPiece"));
            ++n;
        }
        EXPECT_EQ(n, kicks) << level;
    }
}

// Beaten with `coins` and no video ready (the arena has no advertising here).
void ArenaTest::loseWith(int coins) {
    // The balance and the challenge are stored before the scene opens. Callers must pass an amount
    // that is too small for the revive offer, since the helper expects a loss.
    CoinBalance::write(coins);
    Prefs::setString("PakRooster", "PakRooster");
    open();
    beat();
    EXPECT_TRUE(object("PlayerRooster").getComponent<Animator>()->getBool("Death"));
    EXPECT_EQ(object("PlayerRooster").tag(), "Untagged");
    // The outcome comes about three seconds after the defeat. At 2.9 seconds nothing may be stored
    // yet, and the further 0.2 seconds carry the fight past that point.
    world.runFor(2.9);
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), 0);
    EXPECT_FALSE(object("Offer").activeSelf());
    world.runFor(0.2);
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), StoredKeys::LevelLost) << coins;
    EXPECT_EQ(OpponentKey::state("PakRooster"), OpponentState::Withdrawn);
    EXPECT_EQ(world.sceneManager().activeScene().name, "GameOver");
}

TEST_F(ArenaTest, BeatenWithFewCoinsAndNoVideoTheFightIsLost) { loseWith(150); }

// The price is 200, as the spending test shows by going from 500 to 300. Owning exactly that much
// is not enough for the offer, so the comparison is strict.
TEST_F(ArenaTest, BeatenWithExactlyTheRevivePriceTheFightIsLost) { loseWith(200); }

TEST_F(ArenaTest, WithCoinsTheOfferFreezesTheFightAndSpendingRevives) {
    CoinBalance::write(500);
    open();
    // The enemy is left almost beaten, so the test can see that a revive also lifts its bar, from
    // 0.05 to 0.08.
    fill("EFill").setFillAmount(0.05f);
    beat();
    world.runFor(3.1);
    EXPECT_TRUE(object("Offer").activeSelf());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    // No video is ready, so the watch button is shown but cannot be pressed; spending coins is the
    // only way to revive.
    EXPECT_FALSE(object("WatchButton").getComponent<Button>()->interactable());
    EXPECT_TRUE(object("SpendButton").activeSelf());
    EXPECT_FALSE(object("Controls").activeSelf());
    ads().SpendMoney();
    EXPECT_EQ(CoinBalance::read(), 300);
    EXPECT_FLOAT_EQ(fill("PFill").fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(fill("EFill").fillAmount(), 0.08f);
    // Defeat had changed the tag to Untagged. The revive must put Player back, along with half a
    // bar of health and the normal time scale.
    EXPECT_EQ(object("PlayerRooster").tag(), "Player");
    EXPECT_FALSE(object("Offer").activeSelf());
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), 0);
    // Longer than the three-second delay after a defeat, so a loss that was still pending would
    // show up here.
    world.runFor(4.0);  // no loss follows
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), 0);
}

TEST_F(ArenaTest, HomeWithdrawsTheChallenge) {
    Prefs::setString("UKRooster", "UKRooster");
    open();
    world.findObjectOfType<GamePlayFighting>()->HomeButton();
    EXPECT_EQ(OpponentKey::state("UKRooster"), OpponentState::Withdrawn);
}

TEST_F(ArenaTest, PauseAndSettingsFreezeTheFight) {
    open();
    auto& a = *world.findObjectOfType<GamePlayFighting>();
    a.PauseButton();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(object("Pause").activeSelf());
    a.resume();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // Called after resume has set the time scale back to 1, so the zero below comes from Settings
    // and is not left over from the pause.
    a.Settings();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    a.SettingsOkButton();
    EXPECT_TRUE(object("Controls").activeSelf());
}

TEST_F(ArenaTest, KicksAndJumpsAreAnimationsAndTheStickTurnsTheRooster) {
    open();
    auto& r = rooster();
    r.Attack();
    EXPECT_TRUE(r.attackk);
    EXPECT_TRUE(object("PlayerRooster").getComponent<Animator>()->getBool("Attack"));
    // The flag is raised by Attack and drops once the animator has entered the kick state, so it
    // needs a little running time.
    world.runFor(0.2);
    EXPECT_FALSE(r.attackk);  // the kick state was reached
    r.Move(-1.0f, false, false);
    EXPECT_FALSE(r.m_FacingRight);
    // Turning left is done by mirroring: the x scale becomes negative.
    EXPECT_LT(object("PlayerRooster").transform().localScale().x, 0.0f);
}
