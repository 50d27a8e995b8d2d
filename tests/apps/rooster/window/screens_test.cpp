// Every screen of the game drawn in a window: not blank, and its known elements drawn where
// the scene puts them.
#include <string>
#include <vector>

#include "game/state/coin_balance.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

// Opens screens in a window, takes pictures and judges them by their colours, by the elements
// drawn and by how many pixels differ between two pictures. The plain checks run through visit,
// fed with Screen rows; several tests then click or hide objects in the screen left open and
// compare pictures from before and after. Stored values such as coins, levels and results are
// written before the scene that shows them is opened.
class RoosterScreensTest : public RoosterWindowTest {
  protected:
    // One row of a check: the elements are object names, and each must be drawn once the settle
    // time has passed.
    struct Screen {
        std::string scene;
        double settle;  // game seconds before the picture is taken
        std::vector<std::string> elements;
    };

    // Leaves the scene open, so a test can go on from it. A failed ASSERT here returns from this
    // helper alone: the caller runs on, and the loop over the menu screens still visits the rest.
    void visit(const Screen& s) {
        SCOPED_TRACE(s.scene);
        open(s.scene);
        skip(s.settle);
        // An interstitial the screen opened with is closed, as a viewer does.
        if (closeAdvert()) {
            EXPECT_FALSE(advert());
        }
        const platform::Screenshot shot = shoot();
        // If the scene had moved on while time was skipped, the names below would be looked up in
        // the wrong one.
        ASSERT_EQ(scene(), s.scene);
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        EXPECT_GE(colours(shot), 4u) << "the picture is blank";
        for (const std::string& name : s.elements) expectDrawn(name);
    }

    // The named object must carry a Text component.
    std::string text(const std::string& name) {
        return object(name).getComponent<platform::Text>()->text();
    }
};

}  // namespace

TEST_F(RoosterScreensTest, TheMenuScreens) {
    // No row needs settle time: each screen is judged as soon as it is open and free of an advert.
    const std::vector<Screen> screens{
        {"Splash", 0.0, {"Logo", "QuitButton"}},
        {"CharacterSelection", 0.0, {"CharacterBack", "CharacterNext"}},
        {"Loading", 0.0, {"LoadingText", "Loader"}},
        {"Main", 0.0, {"Title", "PlayButton", "ContinueButton", "MusicOnButton"}},
        {"MainMenu", 0.0, {"Title", "PlayButton", "ContinueButton"}},
        {"LevelSelection", 0.0, {"LevelButton1", "Lock2", "BackButton"}},
    };
    for (const Screen& s : screens) visit(s);
}

TEST_F(RoosterScreensTest, TheMainMenusNewGameDialogueShowsWhenPlayIsClicked) {
    open("Main");
    shoot();
    // Checked after a frame has run, so that the scene's own setup is included.
    EXPECT_FALSE(object("NewGameDialogue").activeSelf());
    const platform::Screenshot before = shoot();
    click("PlayButton");
    ASSERT_TRUE(object("NewGameDialogue").activeSelf());
    const platform::Screenshot after = shoot();
    const platform::Rect shown = rectOf("NewGameDialogue");
    // Over a quarter of the dialogue's rectangle must differ: for 400 x 200 that is more than
    // 20000 pixels.
    EXPECT_GT(changed(before, after, shown), static_cast<int>(shown.width * shown.height / 4));
    expectDrawn("NewGameYes");
    expectDrawn("NewGameNo");
}

TEST_F(RoosterScreensTest, TheCityWithItsReadoutsTheGroundAndThePausePanel) {
    platform::Prefs::setInt(game::StoredKeys::UnlockedLevels, 1);
    game::CoinBalance::write(350);
    // The black cover fades out over the first 2.5 s.
    visit({"Gameplay", 2.6, {"EarningText", "ObjectivePanel", "ObjectiveOk"}});
    EXPECT_EQ(text("EarningText"), "$350");
    // The advert banner at the top edge leaves the clock, under the pause button, in sight.
    const auto banners = platform::AdvertPanel::banners(world(), {kWidth, kHeight});
    // Fatal on failure, since front() below needs a banner to exist.
    ASSERT_EQ(banners.size(), 1u);
    const platform::Rect clock = rectOf("TimeText");
    for (const platform::Vector2 corner :
         {platform::Vector2{clock.x, clock.y}, platform::Vector2{clock.xMax(), clock.yMax()},
          platform::Vector2{clock.x, clock.yMax()}, platform::Vector2{clock.xMax(), clock.y}})
        EXPECT_FALSE(banners.front().rect.contains(corner)) << "the banner covers the clock";
    expectDrawn("TimeText");

    // The city itself: the player, the streets' ground, the box of coins.
    const platform::Screenshot city = shoot();
    // Each object is hidden for one picture and shown again before the next, so both are compared
    // against the full city.
    for (const std::string name : {"Player", "Streets"}) {
        platform::GameObject& o = object(name);
        o.setActive(false);
        const platform::Screenshot without = shoot();
        o.setActive(true);
        EXPECT_GT(changed(city, without), 30) << name << " is not drawn";
    }

    click("ObjectiveOk");
    EXPECT_FALSE(object("ObjectivePanel").activeSelf());
    // Taken with the objective panel gone, so that the difference measured later is not that
    // panel's.
    const platform::Screenshot playing = shoot();
    click("PauseButton");
    ASSERT_TRUE(object("PauseScreen").activeSelf());
    // The pause opens with an interstitial over everything, until it is closed.
    const platform::Screenshot covered = shoot();
    // Fatal if the pause opened no advert, as the covered and the paused picture would then show
    // the same thing.
    ASSERT_TRUE(closeAdvert());
    const platform::Screenshot paused = shoot();
    const platform::Rect panel = rectOf("PauseScreen");
    EXPECT_GT(changed(playing, paused, panel), static_cast<int>(panel.width * panel.height / 4))
        << "the pause panel's region changes when it is shown";
    EXPECT_GT(changed(covered, paused, panel), static_cast<int>(panel.width * panel.height / 4))
        << "the interstitial covered the pause panel";
    expectDrawn("ResumeButton");
}

TEST_F(RoosterScreensTest, TheSelectionAndTheArena) {
    game::CoinBalance::write(900);
    visit({"PlayerSelection", 0.1, {"SelectionCoins", "FlagPakistan", "ShopButton", "PlayButton"}});
    EXPECT_EQ(text("SelectionCoins"), "$900");

    visit({"Gameplayfighting",
           0.2,
           {"FightCoins", "KickButton", "JumpButton", "PlayerHealthFill", "EnemyHealthFill"}});
    const platform::Screenshot arena = shoot();
    for (const std::string name : {"PlayerRooster", "EnemyRooster"}) {
        platform::GameObject& o = object(name);
        o.setActive(false);
        const platform::Screenshot without = shoot();
        o.setActive(true);
        EXPECT_GT(changed(arena, without), 30) << name << " is not drawn";
    }
}

TEST_F(RoosterScreensTest, TheLevelEndAfterAWinAndAfterALoss) {
    platform::Prefs::setInt(game::StoredKeys::LevelSuccess, game::StoredKeys::LevelWon);
    visit({"GameOver", 1.0, {"GameOverCoins", "LevelSuccessPanel", "NextButton"}});
    // The test writes no balance of its own, so this amount does not come from a value set here,
    // unlike the $900 of the selection screen.
    EXPECT_EQ(text("GameOverCoins"), "$1000");

    // The win stored above is cleared first, so that it does not stand beside the loss.
    platform::Prefs::setInt(game::StoredKeys::LevelSuccess, 0);
    platform::Prefs::setInt(game::StoredKeys::TimesUp, game::StoredKeys::LevelLost);
    visit({"GameOver", 1.0, {"LevelFailPanel", "RestartButton"}});
}
