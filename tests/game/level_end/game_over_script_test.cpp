/*
 * Checks the screen shown after a level: how it reads the stored result, pays, unlocks the next
 * level, grows a panel and answers its buttons. The fixture writes scene and audio files into a
 * temporary assets folder, and open stores a result before loading the GameOver scene, since the
 * screen acts on that result as it starts. Money arrives through the animated Counter, so tests
 * wait a little over half a second before reading the balance. The rewarded video is different: it
 * pays immediately and starts the shared cool-down.
 */
#include "game/level_end/game_over_script.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/state/coin_balance.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/city/timer.hpp"
#include "game/game_test.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

// Both panels start at a scale of 0.1, so the one that has grown tells which outcome was shown.
// The achievement texts carry their own index, so a8 on screen means that entry 8 was chosen. The
// video network reports its ad as skipped.
const char* GameOverScene = R"({"objects": [
  {"name": "Main Camera", "components": [
    {"type": "AudioScript", "bgMusic": "Music", "buttonClick": "Click"}]},
  {"name": "AdManager", "components": [{"type": "AdManager", "videoAdId": "100"},
    {"type": "SecondaryAdNetwork", "rewardedVideoFills": false, "interstitialFills": false},
    {"type": "VideoAdNetwork", "outcome": "skipped"}]},
  {"name": "Canvas", "children": [
    {"name": "Readout", "components": [{"type": "Text"}]},
    {"name": "CounterText", "components": [{"type": "Text"},
      {"type": "Counter", "score": "Canvas/CounterText"}]},
    {"name": "LevelSuccess", "scale": [0.1, 0.1, 0.1]},
    {"name": "LevelFail", "scale": [0.1, 0.1, 0.1]},
    {"name": "AchievementPanel", "active": false, "children": [
      {"name": "AchievementText", "components": [{"type": "Text"}]}]},
    {"name": "Star1", "active": false}, {"name": "Star2", "active": false},
    {"name": "Star3", "active": false},
    {"name": "Loading", "active": false},
    {"name": "WatchAd", "components": [{"type": "Button",
      "onClick": [{"target": "Screen", "operation": "WatchAd"}]}]},
    {"name": "Cooldown", "components": [{"type": "Timer"}]}]},
  {"name": "Screen", "components": [{"type": "GameOverScript",
    "_counter": "Canvas/CounterText", "LevelFail": "Canvas/LevelFail",
    "achievement": "Canvas/AchievementPanel", "LevelSuccess": "Canvas/LevelSuccess",
    "starone": "Canvas/Star1", "startwo": "Canvas/Star2", "starthree": "Canvas/Star3",
    "loading": "Canvas/Loading", "Earning": "Canvas/Readout",
    "Achievement": "Canvas/AchievementPanel/AchievementText",
    "achievementstring": ["a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11"],
    "watchad": "Canvas/WatchAd",
    "promoGameAUrl": "https://store.example/a", "promoGameBUrl": "https://store.example/b",
    "promoGameCUrl": "https://store.example/c"}]}
]})";

class GameOverScriptTest : public game_test::GameTest {
  protected:
    GameOverScriptTest() {
        // This also points the assets root at the test's folder. Later calls replace just the
        // scenes directory, so the audio files written below stay available.
        useScenes({{"Main", R"({"objects": [{"name": "Menu"}]})"},
                   {"GameOver", GameOverScene},
                   {"Gameplay", R"({"objects": [{"name": "City"}]})"}});
        dir.write("assets/Audio/Music.json", R"({"length": 60})");
        dir.write("assets/Audio/Click.json", R"({"length": 0.2})");
    }

    // Opens the screen after a level that ended as given.
    void open(std::int32_t level, std::int32_t success, std::int32_t timesUp,
              std::int32_t bet = 0) {
        // All of the result has to be in place before the load. The level counter is static while
        // the other values are in Prefs, and all of them outlast the previous scene.
        StaticVariables::LevelCounter = level;
        Prefs::setInt(StoredKeys::LevelSuccess, success);
        Prefs::setInt(StoredKeys::TimesUp, timesUp);
        Prefs::setInt(StoredKeys::Bet, bet);
        ASSERT_TRUE(world.sceneManager().loadScene("GameOver"));
        // Fetched anew on each open, because loading the scene destroys the earlier screen and
        // would leave the old pointer dangling.
        screen = world.findObjectOfType<GameOverScript>();
        ASSERT_NE(screen, nullptr);
        world.step();
    }

    // By path from a root object, inactive ones included.
    GameObject& object(const std::string& path) {
        // Without a slash, find returns npos and substr yields the whole path, so a bare name
        // gives the root itself. Just the root has to be active; the rest is found through its
        // transform.
        auto slash = path.find('/');
        GameObject* root = world.find(path.substr(0, slash));
        EXPECT_NE(root, nullptr) << path;
        if (slash == std::string::npos) return *root;
        Transform* t = root->transform().find(path.substr(slash + 1));
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    Text& text(const std::string& path) { return *object(path).getComponent<Text>(); }
    AudioSource& click() { return *AudioScript::onMainCamera(world)->buttonClickSource; }

    // Matches any part of a captured message, so a check need not repeat the whole line.
    bool logged(const std::string& part) const {
        for (const auto& e : Debug::captured())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }

    GameOverScript* screen = nullptr;
};

}  // namespace

TEST_F(GameOverScriptTest, AWonLevelPaysAdvancesAndGrowsTheSuccessPanel) {
    CoinBalance::write(250);
    Prefs::setInt(StoredKeys::UnlockedLevels, 2);
    // Stands for a level that ended while paused. The screen must set the scale back to 1, or its
    // panel and count would stand still.
    world.time().timeScale = 0.0f;
    open(2, 1, 0);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_TRUE(logged("SecondaryAdNetwork: show interstitial at Default"));
    EXPECT_TRUE(AudioScript::onMainCamera(world)->bgMusicAudioSource->isPlaying());
    EXPECT_EQ(StaticVariables::LevelCounter, 3);
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 3);
    EXPECT_TRUE(Debug::contains("staticvariables in GameOver is 3"));
    EXPECT_TRUE(Debug::contains("Unlockedlevels in GameOver is 3"));
    EXPECT_FALSE(object("Canvas/AchievementPanel").activeSelf());
    EXPECT_FALSE(click().isPlaying());

    // The reward is an animated count; the panel grows over half a second.
    EXPECT_EQ(CoinBalance::read(), 250);
    // Halfway through growing from 0.1 to 1 the scale is near 0.55; the wide bounds leave room for
    // the frame on which the growth begins.
    world.runFor(0.25);
    const float half = object("Canvas/LevelSuccess").transform().localScale().x;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.8f);
    world.runFor(0.35);
    EXPECT_EQ(CoinBalance::read(), 1250);
    EXPECT_EQ(text("Canvas/Readout").text(), "$1250");
    EXPECT_EQ(object("Canvas/LevelSuccess").transform().localScale(), Vector3::one());
    EXPECT_EQ(object("Canvas/LevelFail").transform().localScale().x, 0.1f);
}

TEST_F(GameOverScriptTest, RewardAchievementAndNextLevelFollowTheLevelWon) {
    struct Case {
        std::int32_t level, bet;
        std::int32_t paid;
        std::optional<std::string> achievement;
        std::int32_t nextLevel;
    };
    // Levels 1 and 2 pay a flat 1000, so the bet of 900 is left out. From level 3 on the pay is
    // 500 plus the bet: 200 gives 700 and 1000 gives 1500. The level counter stops at 18, although
    // the unlocked level still moves on to 19.
    const Case cases[] = {
        {1, 900, 1000, std::nullopt, 2},  {2, 0, 1000, std::nullopt, 3},
        {3, 200, 700, "a8", 4},           {4, 0, 500, "a0", 5},
        {10, 1000, 1500, "a11", 11},      {12, 300, 800, std::nullopt, 13},
        {16, 50, 550, "a7", 17},          {17, 0, 500, std::nullopt, 18},
        {18, 200, 700, std::nullopt, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        CoinBalance::write(0);
        // The highest unlocked level is set to the one just won, so the win has to raise it by
        // exactly one.
        Prefs::setInt(StoredKeys::UnlockedLevels, c.level);
        open(c.level, 1, 0, c.bet);
        world.runFor(0.6);
        EXPECT_EQ(CoinBalance::read(), c.paid);
        EXPECT_EQ(StaticVariables::LevelCounter, c.nextLevel);
        EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), c.level + 1);
        EXPECT_EQ(object("Canvas/AchievementPanel").activeSelf(), c.achievement.has_value());
        if (c.achievement) {
            EXPECT_EQ(text("Canvas/AchievementPanel/AchievementText").text(), *c.achievement);
        }
    }
}

TEST_F(GameOverScriptTest, ALostLevelPaysNothingAndGrowsTheFailurePanel) {
    CoinBalance::write(400);
    // A success of 0 with a times-up value of 2 is the lost result: it plays the click, keeps the
    // level and leaves the balance alone.
    open(5, 0, 2);
    EXPECT_TRUE(click().isPlaying());
    world.runFor(0.6);
    EXPECT_EQ(CoinBalance::read(), 400);
    EXPECT_EQ(StaticVariables::LevelCounter, 5);
    EXPECT_EQ(object("Canvas/LevelFail").transform().localScale(), Vector3::one());
    EXPECT_EQ(object("Canvas/LevelSuccess").transform().localScale().x, 0.1f);
}

TEST_F(GameOverScriptTest, AnEndThatIsNeitherWonNorLostShowsNoPanel) {
    CoinBalance::write(400);
    // This pair of values matches neither outcome, so both panels keep their starting scale and
    // nothing is paid, advanced or played.
    open(5, 3, 1);
    world.runFor(0.6);
    EXPECT_EQ(CoinBalance::read(), 400);
    EXPECT_EQ(StaticVariables::LevelCounter, 5);
    EXPECT_EQ(object("Canvas/LevelFail").transform().localScale().x, 0.1f);
    EXPECT_EQ(object("Canvas/LevelSuccess").transform().localScale().x, 0.1f);
    EXPECT_FALSE(click().isPlaying());
}

TEST_F(GameOverScriptTest, TooFewAchievementTextsAreReportedAndTheRestGoesOn) {
    std::string scene = GameOverScene;
    // Cuts from the opening bracket to the first closing one after it, both included, and puts a
    // one-entry array in its place. Level 16 then asks for entry 7 and finds none.
    auto from = scene.find("[\"a0\"");
    auto to = scene.find(']', from);
    scene.replace(from, to - from + 1, "[\"only\"]");
    useScenes({{"GameOver", scene}});
    CoinBalance::write(0);
    open(16, 1, 0, 100);
    world.runFor(0.6);
    EXPECT_TRUE(logged("achievementstring has no entry 7 for level 16"));
    EXPECT_TRUE(object("Canvas/AchievementPanel").activeSelf());
    // The 500 plus the bet of 100 is still paid, so the absent text does not stop the steps after
    // it.
    EXPECT_EQ(CoinBalance::read(), 600);
    EXPECT_EQ(StaticVariables::LevelCounter, 17);
}

TEST_F(GameOverScriptTest, TheWatchVideoButtonPaysAtOnceAndCoolsDown) {
    CoinBalance::write(1000);
    open(5, 0, 0);
    world.runFrames(2);  // the video network has its placements ready
    auto& button = *object("Canvas/WatchAd").getComponent<Button>();
    EXPECT_FALSE(button.interactable());  // still cooling down from the start
    // The shared cool-down starts at 120 seconds; setting it to zero spares the test that wait,
    // and the button takes notice on the next step.
    Timer::Totaltime = 0.0f;
    world.step();
    ASSERT_TRUE(button.interactable());

    ASSERT_TRUE(button.click());
    EXPECT_TRUE(click().isPlaying());
    // The 500 is there straight after the click, with no rolling count, and the skipped ad
    // reported later does not take it back.
    EXPECT_EQ(CoinBalance::read(), 1500);
    world.step();
    EXPECT_FALSE(button.interactable());
    // The click set the cool-down to 120 seconds again. The scene has a single Timer, so it falls
    // in real time: 119.5 seconds are too few and one more is enough.
    world.runFor(119.5);
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(Debug::contains("Ad skipped. Son, I am dissapointed in you"));
    EXPECT_EQ(CoinBalance::read(), 1500);
    EXPECT_EQ(text("Canvas/Readout").text(), "$1500");
    world.runFor(1.0);
    EXPECT_TRUE(button.interactable());
}

TEST_F(GameOverScriptTest, ButtonsShowTheLoadingPictureAndLoadTheirScenes) {
    struct Case {
        const char* operation;
        const char* scene;
        bool clicks;
    };
    const Case cases[] = {
        {"Restart", "Gameplay", true}, {"Next", "Gameplay", true}, {"HomeButton", "Main", false}};
    // Without the scenes to go to, the screen stays and shows what the button did.
    useScenes({{"GameOver", GameOverScene}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        open(4, 0, 2);
        // Opening on a lost level already plays the click, so it is stopped here; what plays
        // afterwards comes from the button.
        click().stop();
        // Restart and Next both ask for Gameplay, so a message left over from the case before
        // would satisfy the check below.
        Debug::clearCapture();
        ASSERT_TRUE(screen->callByName(c.operation));
        EXPECT_TRUE(object("Canvas/Loading").activeSelf());
        EXPECT_EQ(click().isPlaying(), c.clicks);
        EXPECT_TRUE(logged(std::string("Scene '") + c.scene + "' couldn't be loaded"));
    }
    // Now the target scenes exist, if empty, and the same operations must really leave the screen.
    // The change of scene is looked for after one more step.
    useScenes({{"Main", "{}"}, {"GameOver", GameOverScene}, {"Gameplay", "{}"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        open(4, 0, 2);
        ASSERT_TRUE(screen->callByName(c.operation));
        world.step();
        EXPECT_EQ(world.sceneManager().activeScene().name, c.scene);
    }
}

TEST_F(GameOverScriptTest, PromotionButtonsOpenTheirStorePages) {
    open(4, 0, 0);
    // Called in the order A, C, B, so the recorded list shows that each operation opens its own
    // address and not the next one in turn.
    screen->PromoGameA();
    screen->PromoGameC();
    screen->PromoGameB();
    EXPECT_EQ(Application::openedURLs(),
              (std::vector<std::string>{"https://store.example/a", "https://store.example/c",
                                        "https://store.example/b"}));
}

TEST_F(GameOverScriptTest, TheStarsAppearOneTwoAndThreeSecondsAfterTheirStart) {
    open(4, 1, 0);
    // All three are started together and each counts its delay from that moment, so they appear at
    // 1, 2 and 3 seconds instead of adding up to 1, 3 and 6.
    for (const char* star : {"OneStar", "TwoStar", "threeStar"})
        ASSERT_TRUE(screen->callByName(star));
    // The checks fall at 0.95, 1.05, 2.05 and 3.05 seconds, just before the first star and just
    // after each one.
    world.runFor(0.95);
    EXPECT_FALSE(object("Canvas/Star1").activeSelf());
    world.runFor(0.1);
    EXPECT_TRUE(object("Canvas/Star1").activeSelf());
    EXPECT_FALSE(object("Canvas/Star2").activeSelf());
    world.runFor(1.0);
    EXPECT_TRUE(object("Canvas/Star2").activeSelf());
    EXPECT_FALSE(object("Canvas/Star3").activeSelf());
    world.runFor(1.0);
    EXPECT_TRUE(object("Canvas/Star3").activeSelf());
}
