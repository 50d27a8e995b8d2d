// A headless run through the game's real scenes, driven by button presses and contacts,
// checking the stored progress after every step.
#include <gtest/gtest.h>

#include "game/adverts/ad_manager.hpp"
#include "game/state/coin_balance.hpp"
#include "game/arena/fight_damage.hpp"
#include "game/state/opponent_key.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/city/timer.hpp"
#include "game/game_test.hpp"
#include "platform/ads/secondary_ad_network.hpp"
#include "platform/ads/video_ad_network.hpp"
#include "platform/core/random.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "game/city/main_script.hpp"
#include "game/arena/fight_rooster.hpp"
#include "platform/anim/animator.hpp"

using namespace game;
using namespace platform;

namespace {

// Drives the game through what a player can do: press a button, touch an object, wait. The helpers
// read the scene through the world on each call, so they go on working after a scene change.
// References returned by object belong to the scene that was open at the time.
class PlaythroughTest : public game_test::GameTest {
  protected:
    std::string scene() { return world.sceneManager().activeScene().name; }
    GameObject& object(const std::string& name) {
        // A name with a slash is tried as a path first. Markers need this: the opponents have
        // children of the same name, and a search for plain "Marker" would stop at the first.
        if (name.find('/') != std::string::npos)
            if (auto* o = world.find(name)) return *o;
        // Walks over inactive objects too, so a test can ask whether a hidden figure or panel
        // exists and is off.
        for (auto* o : world.allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object " + name);
    }
    // Presses an on-screen button; it must be there, shown and pressable.
    void press(const std::string& name) {
        auto* b = object(name).getComponent<Button>();
        // A failed ASSERT leaves this helper, not the test that called it, so the test goes on and
        // may report further failures.
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->click()) << name << " in " << scene();
        // Gives the click one frame to take effect before the caller checks anything.
        world.step();
    }
    // Steps until the named scene is open, at most `seconds` of game time.
    void waitFor(const std::string& name, double seconds) {
        // Game time runs at 60 frames a second, so 2.5 s are 150 frames. The loop ends early once
        // the scene is open, which makes the time an upper limit and not a fixed wait.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && scene() != name; ++i) world.step();
        ASSERT_EQ(scene(), name);
        world.step();  // its first frame
    }
    void touch(const std::string& who, const std::string& what) {
        // Delivers the contact directly, so nobody has to walk or drive to the place first.
        world.deliverTriggerEnter(object(who), object(what));
    }
    int coins() const { return CoinBalance::read(); }

    // Progress stored as after level 2, then from the menu's continue to the arena against
    // the UAE rooster with an owned Pakistan rooster.
    void toTheArena(int balance) {
        // Must be stored before the menu opens, since the menu copies it into LevelCounter.
        Prefs::setInt(StoredKeys::UnlockedLevels, 3);
        // Marks the rooster as owned, so that the flag and Play are enough below, without a
        // purchase that would change the balance.
        Prefs::setInt("Pakistan", 1);
        CoinBalance::write(balance);
        ASSERT_TRUE(world.sceneManager().loadScene("Splash"));
        world.step();
        waitFor("Main", 2.5);
        EXPECT_EQ(StaticVariables::LevelCounter, 3);
        press("ContinueButton");
        waitFor("Loading", 1.0);
        waitFor("Gameplay", 2.0);
        press("ObjectiveOk");
        touch("Player", "Opponents/UAERooster/Marker");
        Random::script({1, 0, 0});  // 5 s, the sector of 100
        press("SpinButton");
        // The spin takes 5 s and the bet panel and its wait about 5 s more; 11 s leave some room.
        waitFor("PlayerSelection", 11.0);
        press("FlagPakistan");
        press("PlayButton");
        waitFor("Gameplayfighting", 0.5);
        EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Challenged);
    }

    // The enemy's foot reaches the player's rooster until its health is gone.
    void beaten() {
        // Eight contacts empty the health at the start of a fight and also after a revival, when
        // it begins at 0.5.
        for (int kick = 0; kick < 8; ++kick) touch("PlayerRooster", "EnemyFoot");
        EXPECT_EQ(FightDamage::health(object("PlayerRooster")), 0.0f);
    }

    // Leaves both advert networks without a rewarded video, so neither can supply one for a
    // revival.
    void noVideoReady() {
        ASSERT_TRUE(AdManager::instance);
        auto* video = AdManager::instance->videoNetwork();
        auto* secondary = AdManager::instance->secondaryNetwork();
        video->placements.clear();
        video->setReady(AdManager::RewardedPlacement, false);
        secondary->rewardedVideoFills = false;
        secondary->setRewardedVideoReady(ads::SecondaryAdNetwork::DefaultLocation, false);
    }

    // From the splash through a new game to the city at level 1.
    void newGame() {
        ASSERT_TRUE(world.sceneManager().loadScene("Splash"));
        world.step();
        waitFor("Main", 2.5);
        // On a first start the menu stores level 1 by itself.
        EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 1);
        press("PlayButton");
        press("NewGameYes");
        waitFor("Loading", 1.0);
        waitFor("Gameplay", 2.0);
        EXPECT_EQ(StaticVariables::LevelCounter, 1);
        EXPECT_EQ(coins(), 0);
    }
};

}  // namespace

TEST_F(PlaythroughTest, FromTheSplashToAFightWonByKicks) {
    newGame();

    // Level 1: the coin box.
    press("ObjectiveOk");
    touch("Player", "CoinBox");
    waitFor("GameOver", 6.0);
    // Read on the result screen, because the mark is reset by the time the city opens again.
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
    // The balance is counted up on the result screen, so it is final only after this wait.
    world.runFor(1.0);  // the counts end
    EXPECT_EQ(coins(), 700 + 1000);
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 2);
    EXPECT_EQ(StaticVariables::LevelCounter, 2);
    press("NextButton");

    // Level 2: the dealer, the car, the destination.
    waitFor("Gameplay", 0.5);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), 0);
    press("ObjectiveOk");
    touch("Player", "DealerMarker");
    world.runFor(1.2);
    // The car costs 1000: 1700 - 1000 = 700.
    EXPECT_EQ(coins(), 700);
    EXPECT_TRUE(object("Car").activeInHierarchy());
    // The figure is hidden while the car takes over, so the next contact has to come from the car.
    EXPECT_FALSE(object("Player").activeSelf());
    const float startZ = object("Car").transform().position().z;
    press("CarUp");  // the on-screen pedal drives the car
    world.runFor(0.5);
    EXPECT_GT(object("Car").transform().position().z, startZ);
    touch("Car", "Destination");
    waitFor("GameOver", 3.0);
    world.runFor(1.0);
    // Finishing the level pays 1000 on top of the 700 left after the purchase.
    EXPECT_EQ(coins(), 1700);
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 3);
    EXPECT_EQ(StaticVariables::LevelCounter, 3);
    press("NextButton");

    // Level 3: the marker of the UAE rooster, the wheel, rooster selection.
    waitFor("Gameplay", 0.5);
    press("ObjectiveOk");
    touch("Player", "Opponents/UAERooster/Marker");
    // The contact with the marker is enough to record the challenge, before the wheel is spun.
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Challenged);
    EXPECT_TRUE(object("SpinTheWheel").activeSelf());
    Random::script({1, 2, 0});  // one turn (5 s), the sector of 300, the first curve
    press("SpinButton");
    waitFor("PlayerSelection", 11.0);
    EXPECT_EQ(Prefs::getInt(StoredKeys::Bet), 300);
    Random::script({0, 1});  // the price shown, the show animation
    press("FlagPakistan");
    // The rooster counts as owned as soon as the flag is pressed, ahead of BuyOk.
    EXPECT_EQ(Prefs::getInt("Pakistan"), 1);
    press("BuyOk");
    press("ShopButton");
    press("PlayButton");
    waitFor("Gameplayfighting", 0.5);
    world.runFor(0.5);
    // The rooster cost 500: 1700 - 500 = 1200. The bet of 300 is not taken from the balance in
    // advance.
    EXPECT_EQ(coins(), 1200);
    EXPECT_EQ(StaticVariables::selectedRooster, 1);

    // The fight: ten kicks at level 3.
    auto& enemy = object("EnemyRooster");
    for (int kick = 0; kick < 10; ++kick) {
        // The press starts the kick and runs a frame; the hit itself comes from the contact
        // delivered next. Ten such hits empty the enemy's health.
        press("KickButton");
        touch("EnemyRooster", "Foot");
    }
    EXPECT_EQ(FightDamage::health(enemy), 0.0f);
    waitFor("GameOver", 6.0);
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Defeated);
    world.runFor(1.0);
    // The balance before the fight, the bet of 300 and 500 for the win: 2000 in all.
    EXPECT_EQ(coins(), 1200 + 300 + 500);
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 4);
    EXPECT_EQ(StaticVariables::LevelCounter, 4);

    // Back in the city the beaten opponent's figure is gone.
    press("NextButton");
    waitFor("Gameplay", 0.5);
    // The state stored for a defeated opponent outlives the scene, and the reopened city hides the
    // figure by it.
    EXPECT_FALSE(object("UAERooster").activeSelf());
    EXPECT_TRUE(object("PakRooster").activeSelf());
}

TEST_F(PlaythroughTest, AFightLostWithoutTheOfferWithdrawsTheChallenge) {
    // 150 coins are less than the 200 a revival costs, and no video will be ready, so there is
    // nothing to offer after the defeat.
    toTheArena(150);
    noVideoReady();
    beaten();
    world.runFor(2.5);
    // The arena stays open for at least 2.5 s after the defeat; the result screen follows within
    // the next second.
    EXPECT_EQ(scene(), "Gameplayfighting");
    waitFor("GameOver", 1.0);
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), StoredKeys::LevelLost);
    EXPECT_EQ(object("GameOverHeading").getComponent<Text>()->text(), "The fight is lost!");
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Withdrawn);
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 3);
    // A lost fight does not cost the bet: the balance is still 150, although 100 was at stake.
    EXPECT_EQ(coins(), 150);
    press("RestartButton");
    waitFor("Gameplay", 0.5);
    EXPECT_TRUE(object("UAERooster").activeSelf());  // withdrawn: the figure is back
    EXPECT_EQ(StaticVariables::LevelCounter, 3);
}

TEST_F(PlaythroughTest, RevivedForCoinsAndForAVideoTheFightIsWon) {
    toTheArena(1200);
    beaten();
    world.runFor(3.1);
    ASSERT_TRUE(object("SpecialOffer").activeSelf());
    // The game stands still while the offer is open, so the player can decide without time running
    // on.
    EXPECT_EQ(world.time().timeScale, 0.0f);
    press("ReviveSpend");
    // Reviving for coins costs 200: 1200 - 200 = 1000.
    EXPECT_EQ(coins(), 1000);
    EXPECT_FLOAT_EQ(FightDamage::health(object("PlayerRooster")), 0.5f);
    // The rooster carries the player's tag again after the revival.
    EXPECT_EQ(object("PlayerRooster").tag(), "Player");

    // The time is held in a static member, so the test can end the wait directly instead of
    // letting it run.
    Timer::Totaltime = 0.0f;  // the cool-down is over
    beaten();
    world.runFor(3.1);
    ASSERT_TRUE(object("SpecialOffer").activeSelf());
    press("ReviveWatch");
    // The video pays 500 in addition to the revival: 1000 + 500 = 1500.
    EXPECT_EQ(coins(), 1500);  // the video's credit
    // Accepting the video starts the cool-down again at 120 s.
    EXPECT_EQ(Timer::Totaltime, 120.0f);
    EXPECT_EQ(world.time().timeScale, 1.0f);

    for (int kick = 0; kick < 10; ++kick) {
        press("KickButton");
        touch("EnemyRooster", "Foot");
    }
    waitFor("GameOver", 6.0);
    // The two defeats before the revivals leave no mark of a lost level behind.
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), 0);
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Defeated);
    world.runFor(1.0);
    // 1500 from before, the bet of 100 and 500 for the win make 2100.
    EXPECT_EQ(coins(), 1500 + 100 + 500);
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 4);
}

TEST_F(PlaythroughTest, LeavingTheArenaByHomeWithdrawsTheChallenge) {
    toTheArena(800);
    press("FightPauseButton");
    press("FightHome");
    waitFor("Main", 0.5);
    // Leaving through the pause menu withdraws the challenge at once, without waiting for the city
    // to open again.
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Withdrawn);
    EXPECT_EQ(coins(), 800);
}

TEST_F(PlaythroughTest, AChallengeLeftOpenIsWithdrawnWhenTheCityOpensAgain) {
    Prefs::setInt(StoredKeys::UnlockedLevels, 3);
    ASSERT_TRUE(world.sceneManager().loadScene("Main"));
    world.step();
    press("ContinueButton");
    waitFor("Loading", 1.0);
    waitFor("Gameplay", 2.0);
    touch("Player", "Opponents/ChinaRooster/Marker");
    EXPECT_EQ(OpponentKey::state("ChinaRooster"), OpponentState::Challenged);
    // Sector 5 of the wheel in the real scene holds 1000, as the stored bet below shows.
    Random::script({1, 5, 1});
    press("SpinButton");
    waitFor("PlayerSelection", 11.0);
    EXPECT_EQ(Prefs::getInt(StoredKeys::Bet), 1000);
    press("SelectionHome");  // back to the menu without a fight
    waitFor("Main", 1.0);
    // Leaving from the rooster selection changes nothing yet; the open challenge is still stored
    // while the menu is showing.
    EXPECT_EQ(OpponentKey::state("ChinaRooster"), OpponentState::Challenged);
    press("ContinueButton");
    waitFor("Loading", 1.0);
    waitFor("Gameplay", 2.0);
    // The city withdraws it on opening, so the figure is there and can be challenged again.
    EXPECT_EQ(OpponentKey::state("ChinaRooster"), OpponentState::Withdrawn);
    EXPECT_TRUE(object("ChinaRooster").activeSelf());
}

// Continue resumes the level reached, also past the five levels the level selection offers.
TEST_F(PlaythroughTest, ContinueResumesTheStoredLevelSeven) {
    Prefs::setInt(StoredKeys::UnlockedLevels, 7);
    ASSERT_TRUE(world.sceneManager().loadScene("Main"));
    world.step();
    EXPECT_EQ(StaticVariables::LevelCounter, 7);
    press("ContinueButton");
    waitFor("Loading", 1.0);
    waitFor("Gameplay", 2.0);
    EXPECT_EQ(StaticVariables::LevelCounter, 7);
    auto* city = world.findObjectOfType<MainScript>();
    ASSERT_NE(city, nullptr);
    // There are more objectives than the five levels offered for selection, so level 7 has one of
    // its own.
    ASSERT_EQ(city->Objectives.size(), 18u);
    // Levels count from 1 and the list from 0, so level 7 shows the entry at index 6 and the
    // others stay hidden.
    for (std::size_t i = 0; i < city->Objectives.size(); ++i)
        EXPECT_EQ(city->Objectives[i]->activeSelf(), i == 6) << "objective " << i + 1;
}

// The keys press the arena's on-screen controls: Space jumps, K kicks, left Control crouches
// and Escape pauses.
TEST_F(PlaythroughTest, TheKeysPressTheArenasControls) {
    toTheArena(800);
    auto input = std::make_shared<ScriptedInput>();
    // Set once the arena is open; from here on the keys come from the script.
    world.service<InputSystem>().setProvider(input);
    auto& rooster = object("PlayerRooster");
    auto* anim = rooster.getComponent<Animator>();
    ASSERT_NE(anim, nullptr);

    input->pressKey(KeyCode::Space);
    world.step();
    EXPECT_TRUE(rooster.getComponent<FightRooster>()->jumpp);
    input->releaseKey(KeyCode::Space);
    // Lets the jump run out before the kick is tried, so that one move does not affect the other.
    world.runFor(1.0);

    input->pressKey(KeyCode::K);
    world.step();
    EXPECT_TRUE(rooster.getComponent<FightRooster>()->attackk);
    input->releaseKey(KeyCode::K);
    world.runFor(1.0);

    EXPECT_FALSE(anim->getBool("Crouch"));
    input->pressKey(KeyCode::LeftControl);
    world.step();
    // The key is already up when the flag is read, so the crouch outlasts the press.
    input->releaseKey(KeyCode::LeftControl);
    world.runFor(0.1);
    EXPECT_TRUE(anim->getBool("Crouch"));

    input->pressKey(KeyCode::Escape);
    world.step();
    EXPECT_TRUE(object("FightPause").activeSelf());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    // Paused, the play controls are hidden and their keys do nothing.
    input->releaseKey(KeyCode::Escape);
    // A frame with no key held shows that the jump flag is down, so the check after Space cannot
    // be answered by the earlier jump.
    world.step();
    EXPECT_FALSE(rooster.getComponent<FightRooster>()->jumpp);
    input->pressKey(KeyCode::Space);
    world.step();
    EXPECT_FALSE(rooster.getComponent<FightRooster>()->jumpp);
}
