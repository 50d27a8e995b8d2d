// The front end: splash, main menu, level selection and the typewriter text.
#include <gtest/gtest.h>

#include "game/state/coin_balance.hpp"
#include "game/menus/level_selection.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/splash.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/menus/typingtext.hpp"
#include "game/game_test.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

// NewGame, Loading and Off start inactive and On starts active, so the tests can tell which of
// them the menu has switched.
constexpr const char* Menu = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "AudioScript"}, {"type": "AudioListener"}]},
  {"name": "Canvas", "children": [{"name": "NewGame", "active": false},
      {"name": "Loading", "active": false}, {"name": "On"}, {"name": "Off", "active": false}]},
  {"name": "Menu", "components": [{"type": "MainMenu", "PlayNextScene": "LevelSelection",
      "MusicOnButton": "On", "MusicOffButton": "Off", "LoadingImg": "Loading",
      "camera": "Main Camera", "NewGameDialogue": "NewGame"}]}
]})";

// Builds the level selection scene with five buttons. Button i calls LevelNumber on "Selection"
// with the argument i, so a click in a test takes the same route as one on the screen. The lock of
// a level is the child of its button.
std::string selection() {
    std::string levels, names;
    for (int i = 1; i <= 5; ++i) {
        levels += std::string(i > 1 ? ", " : "") + R"({"name": "Level)" + std::to_string(i) +
                  R"(", "components": [{"type": "Button", "onClick": [{"target": "Selection",
                   "operation": "LevelNumber", "argument": )" +
                  std::to_string(i) + R"(}]}], "children": [{"name": "Lock)" + std::to_string(i) +
                  R"("}]})";
        // Collects the quoted names for the Levels list in button order; the comma goes before
        // each name but the first, since JSON allows no trailing one.
        names += std::string(i > 1 ? ", " : "") + "\"Level" + std::to_string(i) + "\"";
    }
    return R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "AudioScript"}]},
  {"name": "Canvas", "children": [)" +
           levels + R"(, {"name": "Loading", "active": false},
      {"name": "Bus0", "active": false}, {"name": "Bus1", "active": false}]},
  {"name": "Selection", "components": [{"type": "Text"}, {"type": "LevelSelection",
      "Levels": [)" +
           names + R"(], "players": ["Bus0", "Bus1"], "PreviousSeneName": "Main",
      "LoadingImg": "Loading", "textt": "Selection"}]}
]})";
}

class MenusTest : public game_test::GameTest {
  protected:
    // Searches by plain name and also finds inactive objects, which the tests need for hidden
    // panels. The first match wins. A missing name throws, which fails the test instead of handing
    // back a null.
    GameObject& object(const char* name) {
        for (auto* o : world.allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error(name);
    }
};

}  // namespace

TEST_F(MenusTest, SplashOpensTheMenuAfterTwoSeconds) {
    useScenes({{"Splash", R"({"objects": [{"name": "S", "components": [{"type": "Splash"}]}]})"},
               {"Main", R"({"objects": [{"name": "MenuRoot"}]})"}});
    world.sceneManager().loadScene("Splash");
    world.step();
    // The splash is still up after 1.9 s and gone after 2.1 s, which brackets the two seconds.
    world.runFor(1.9);
    EXPECT_EQ(world.sceneManager().activeScene().name, "Splash");
    world.runFor(0.2);
    EXPECT_EQ(world.sceneManager().activeScene().name, "Main");
    EXPECT_EQ(Debug::count("loaded"), 1);
}

TEST_F(MenusTest, FirstStartUnlocksLevelOneAndContinueResumesTheLevelReached) {
    // Nothing is stored yet, so the menu itself has to write level 1.
    loadScene(Menu, "Main.json");
    world.step();
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 1);
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    Prefs::setInt(StoredKeys::UnlockedLevels, 7);
    // The menu is loaded a second time because it takes over the stored level when it starts: 7 in
    // the preferences becomes 7 in LevelCounter.
    loadScene(Menu, "Main.json");
    world.step();
    EXPECT_EQ(StaticVariables::LevelCounter, 7);
    world.findObjectOfType<MainMenu>()->callByName("LoadGame", "Gameplay");
    EXPECT_TRUE(object("Loading").activeSelf());
}

TEST_F(MenusTest, NewGameForgetsEveryStoredKey) {
    CoinBalance::write(5000);
    Prefs::setInt("Pakistan", 1);
    Prefs::setInt("Cap", 1);
    Prefs::setInt("PakRooster", 1);
    Prefs::setInt(StoredKeys::UnlockedLevels, 9);
    loadScene(Menu, "Main.json");
    world.step();
    auto& m = *world.findObjectOfType<MainMenu>();
    // Play opens the question about a new game; the progress is cleared by the confirmation that
    // follows.
    m.PlayButton();
    EXPECT_TRUE(object("NewGame").activeSelf());
    m.callByName("PlayYesButton", "Ignored");
    // The unlocked level is not left missing but is back at 1, the value of a first start, while
    // the keys checked below are gone.
    EXPECT_EQ(Prefs::getInt(StoredKeys::UnlockedLevels), 1);
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    for (auto key : {"ToatlEarning", "Pakistan", "Cap", "PakRooster"})
        EXPECT_FALSE(Prefs::hasKey(key)) << key;
}

TEST_F(MenusTest, TheMusicToggleSwitchesTheMenuListener) {
    loadScene(Menu, "Main.json");
    world.step();
    auto& m = *world.findObjectOfType<MainMenu>();
    // MusicOn is the press on the "On" button, which is showing while music plays. It therefore
    // leaves the scene without an active listener and puts "Off" in the place of "On"; MusicOff
    // brings the listener back.
    m.MusicOn();
    EXPECT_EQ(AudioListener::active(world), nullptr);
    EXPECT_TRUE(object("Off").activeSelf());
    EXPECT_FALSE(object("On").activeSelf());
    m.MusicOff();
    EXPECT_NE(AudioListener::active(world), nullptr);
}

TEST_F(MenusTest, LocksFollowTheLevelsReached) {
    // The pairs are the stored level and the number of open buttons. 19 is capped at the five
    // buttons there are, and 0 still leaves level 1 open.
    for (auto [unlocked, open] : {std::pair{3, 3}, std::pair{19, 5}, std::pair{0, 1}}) {
        Prefs::setInt(StoredKeys::UnlockedLevels, unlocked);
        // Loaded afresh for each pair, since the locks are set when the scene starts.
        loadScene(selection(), "LevelSelection.json");
        world.step();
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "Level" + std::to_string(i);
            EXPECT_EQ(object(name.c_str()).getComponent<Button>()->interactable(), i <= open)
                << unlocked << " " << i;
        }
    }
}

TEST_F(MenusTest, ChoosingALevelTypesItsBriefingAndOpensTheCityEightSecondsLater) {
    useScenes(
        {{"LevelSelection", selection()}, {"Gameplay", R"({"objects": [{"name": "City"}]})"}});
    // Level 4 must be unlocked, or its button could not be clicked.
    Prefs::setInt(StoredKeys::UnlockedLevels, 5);
    world.sceneManager().loadScene("LevelSelection");
    world.step();
    auto& text = *object("Selection").getComponent<Text>();
    EXPECT_EQ(text.text(), "");
    ASSERT_TRUE(object("Level4").getComponent<Button>()->click());
    EXPECT_EQ(StaticVariables::LevelCounter, 4);
    world.runFor(1.0);  // one frame and 0.1 s a letter: 8 letters or so in a second
    EXPECT_GT(text.text().size(), 5u);
    EXPECT_LT(text.text().size(), 11u);
    // Compares with the beginning of the briefing at whatever length has been typed, so the check
    // does not depend on the exact number of letters.
    EXPECT_EQ(text.text(), std::string(LevelSelection::briefing(4)).substr(0, text.text().size()));
    // Brings the time since the click to 7.9 s, just before the switch; the next 0.2 s carry it
    // past eight.
    world.runFor(6.9);
    EXPECT_EQ(world.sceneManager().activeScene().name, "LevelSelection");
    world.runFor(0.2);
    EXPECT_EQ(world.sceneManager().activeScene().name, "Gameplay");
}

TEST_F(MenusTest, ThePressedLevelButtonShowsItWasPressedUntilAnotherIs) {
    // Each button gets an Image ahead of its Button. The insertion point, 15 characters into the
    // match, is just behind the opening bracket of the component list. Afterwards that list begins
    // with the Image, so the same button does not match again.
    std::string scene = selection();
    // The level buttons with faces of their own.
    for (std::size_t at = 0; (at = scene.find(R"("components": [{"type": "Button")", at)) !=
                             std::string::npos;
         at += 40)
        scene.insert(at + 15, R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1]}, )");
    useScenes({{"LevelSelection", scene}});
    Prefs::setInt(StoredKeys::UnlockedLevels, 5);
    world.sceneManager().loadScene("LevelSelection");
    world.step();
    // Equal to the colour inserted into the scene, and different from plain white, so a reset to a
    // default colour would not pass for a restored face.
    const Color face{0.2f, 0.4f, 0.6f, 1.0f};
    const Color pressed = object("Selection").getComponent<LevelSelection>()->pressedColor;
    auto colour = [this](const char* name) { return object(name).getComponent<Image>()->color(); };
    ASSERT_TRUE(object("Level2").getComponent<Button>()->click());
    EXPECT_EQ(colour("Level2"), pressed);
    EXPECT_EQ(colour("Level1"), face);
    ASSERT_TRUE(object("Level3").getComponent<Button>()->click());
    EXPECT_EQ(colour("Level3"), pressed);
    // The earlier button gets its own colour back, so one level at most looks chosen.
    EXPECT_EQ(colour("Level2"), face);
}

TEST_F(MenusTest, ATypingTextTypesItsOwnText) {
    auto& o = world.createGameObject("Typed");
    // The text is set before the first frame, because the component takes what it finds there and
    // types it out again from the first letter.
    o.addComponent<Text>().setText("Hi!");
    o.addComponent<Typingtext>();
    world.step();
    EXPECT_EQ(o.getComponent<Text>()->text(), "H");
    // One second is ample for the two letters that remain.
    world.runFor(1.0);
    EXPECT_EQ(o.getComponent<Text>()->text(), "Hi!");
}
