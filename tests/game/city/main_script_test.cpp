/*
 * Runs the level script against a small scene written as JSON text and checks what it leaves in
 * panels, readouts, stored keys and the coin balance. A test first writes the keys, balance or
 * scripted random numbers it depends on, then opens a level, which sets the level counter and
 * loads the scene, and then steps frames and presses buttons by calling the script's methods. The
 * level counter, the clock and the stored values live outside the scene's objects, so they have to
 * be set before loading, or in the clock's case may be changed between frames.
 */
#include "game/city/main_script.hpp"

#include <gtest/gtest.h>

#include "game/adverts/ad_manager.hpp"
#include "game/state/coin_balance.hpp"
#include "game/city/level_table.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

// A small city: spawn points, objectives for every level, three opponent figures, the farm,
// the panels and readouts.
std::string cityScene() {
    std::string objectives;
    // Objectives are numbered from 1, like levels, while the farm items and spawn points below
    // start at 0. They begin inactive, so one found active was switched on by the script.
    for (int i = 1; i <= 18; ++i)
        objectives += std::string(i > 1 ? ", " : "") + "{\"name\": \"Objective" +
                      std::to_string(i) + "\", \"active\": false}";
    std::string pictures, pieces;
    for (int i = 0; i < 8; ++i)
        pictures += std::string(i ? ", " : "") + "{\"name\": \"A" + std::to_string(i) +
                    "\", \"active\": false}";
    for (int i = 0; i < 12; ++i)
        pieces += std::string(i ? ", " : "") + "{\"name\": \"P" + std::to_string(i) +
                  "\", \"active\": false}";
    // The points stand 10 apart along x, so the player's x tells which one was used: 10 is S1, 70
    // is S7.
    std::string points;
    for (int i = 0; i < 9; ++i)
        points += std::string(i ? ", " : "") + "{\"name\": \"S" + std::to_string(i) +
                  "\", \"position\": [" + std::to_string(10 * i) + ", 0, 0]}";
    // The names under MainScript's fields refer to objects declared in this same text, so renaming
    // an object means changing both places. List order matters too: a test that expects index 1 of
    // Positions2 expects S1.
    return R"({"objects": [
  {"name": "Player", "tag": "Player"},
  {"name": "Spawns", "children": [)" +
           points + R"(]},
  {"name": "Objectives", "children": [)" +
           objectives + R"(]},
  {"name": "Farm", "children": [)" +
           pictures + ", " + pieces + R"(]},
  {"name": "Figures", "children": [{"name": "Pakistan figure"}, {"name": "Australia figure"},
      {"name": "UAE figure"}]},
  {"name": "Canvas", "children": [
    {"name": "Pause", "active": false}, {"name": "ObjectivePanel", "active": false},
    {"name": "Help", "active": false}, {"name": "SettingsPanel", "active": false},
    {"name": "FarmDialogue", "active": false}, {"name": "Controls"},
    {"name": "FarmBar", "active": false, "children": [{"name": "Fill",
        "components": [{"type": "Image", "fillAmount": 0.0}]}]},
    {"name": "Clock", "components": [{"type": "Text"}]},
    {"name": "ObjectiveText", "components": [{"type": "Text"}]},
    {"name": "Coins", "components": [{"type": "Text"},
        {"type": "Counter", "score": "Coins"}]},
    {"name": "Dealer", "active": false}, {"name": "Icons", "active": false}
  ]},
  {"name": "Main Camera", "components": [{"type": "AudioScript"}, {"type": "MainScript",
    "Positions": ["S0", "S1", "S2"],
    "Positions2": ["S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"],
    "Objectives": [)" +
           [] {
               std::string s;
               for (int i = 1; i <= 18; ++i)
                   s += std::string(i > 1 ? ", " : "") + "\"Objective" + std::to_string(i) + "\"";
               return s;
           }() +
           R"(],
    "countreyroosters": ["Pakistan figure", "Australia figure", "UAE figure"],
    "constructionechievement": ["A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"],
    "constructionprocess": ["P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9",
                            "P10", "P11"],
    "PauseScreen": "Pause", "Objective": "ObjectivePanel", "qquestiondialogue": "Help",
    "settingsdialogue": "SettingsPanel", "BuildFarmDialogue": "FarmDialogue",
    "buildfarmbaar": "FarmBar", "BuildFarmFilling": "Fill", "Gameplaybuttons": "Controls",
    "TimeText": "Clock", "ObjText": "ObjectiveText", "Earning": "Coins", "_counter": "Coins",
    "character": "Dealer", "icons": "Icons"}]}
]})";
}

class MainScriptTest : public game_test::GameTest {
  protected:
    // The counter is set before the load so that the script already finds the right level while
    // the scene opens. No frame is stepped here, which lets a test look at what loading alone did
    // before calling world.step().
    MainScript& open(int level) {
        StaticVariables::LevelCounter = level;
        loadScene(cityScene(), "Gameplay.json");
        return *world.findObjectOfType<MainScript>();
    }
    // Reads the object's own flag, not its parents', so a child of a hidden panel can still count
    // as active. A name missing from the scene is reported as a failure, so that an EXPECT_FALSE
    // can't pass on a misspelling.
    bool active(const char* name) {
        for (auto* o : world.allObjects())
            if (o->name() == name) return o->activeSelf();
        ADD_FAILURE() << name;
        return false;
    }
    std::string text(const char* name) { return world.find(name)->getComponent<Text>()->text(); }
};

}  // namespace

TEST_F(MainScriptTest, ClockTextIsMinutesAndSecondsWithTwoDigits) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions of a second are cut off, not rounded: 9.7 shows 00:09 and 659.5 shows 10:59.
    for (const Case& c : {Case{70.0f, "01:10"}, Case{250.0f, "04:10"}, Case{300.0f, "05:00"},
                          Case{9.7f, "00:09"}, Case{0.0f, "00:00"}, Case{659.5f, "10:59"}})
        EXPECT_EQ(MainScript::ToHourseMinutesSeconds(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(MainScript::ToDualDigit(0), "00");
    EXPECT_EQ(MainScript::ToDualDigit(9), "09");
    EXPECT_EQ(MainScript::ToDualDigit(10), "10");
    // Two digits is a minimum width; longer numbers are kept whole.
    EXPECT_EQ(MainScript::ToDualDigit(125), "125");
}

TEST_F(MainScriptTest, LevelTableHoldsEveryLevelAndPlaysLaterLevelsAsTheLast) {
    ASSERT_EQ(LevelTable::rows().size(), 18u);
    for (int level = 1; level <= 18; ++level) EXPECT_EQ(LevelTable::forLevel(level).level, level);
    // Levels outside the table are held to its ends: 19 and 250 give row 18, and 0 gives row 1.
    EXPECT_EQ(LevelTable::forLevel(19).level, 18);
    EXPECT_EQ(LevelTable::forLevel(250).level, 18);
    EXPECT_EQ(LevelTable::forLevel(0).level, 1);
    // The loop below checks the levels left out of this list as well, so a dialogue opening on an
    // extra level fails too.
    const std::vector<int> farmDialogue = {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18};
    for (int level = 1; level <= 18; ++level) {
        const bool expected =
            std::find(farmDialogue.begin(), farmDialogue.end(), level) != farmDialogue.end();
        EXPECT_EQ(MainScript::opensFarmDialogue(level), expected) << level;
    }
    EXPECT_EQ(LevelTable::forLevel(1).clock, 70.0f);
    EXPECT_EQ(LevelTable::forLevel(2).clock, 120.0f);
    EXPECT_EQ(LevelTable::forLevel(15).clock, 250.0f);
    EXPECT_EQ(LevelTable::forLevel(16).clock, 300.0f);
    EXPECT_NE(LevelTable::forLevel(14).help.find("fighet"), std::string_view::npos);
    EXPECT_EQ(LevelTable::forLevel(13).help.find("fighet"), std::string_view::npos);
    EXPECT_EQ(LevelTable::forLevel(11).spawn, SpawnKind::None);
    EXPECT_EQ(LevelTable::forLevel(17).spawn, SpawnKind::None);
    EXPECT_EQ(LevelTable::forLevel(18).build.piece, -1);
    EXPECT_EQ(LevelTable::forLevel(17).build.picture, 7);
    // Writes the farm's starting items as one string, A for a picture and P for a piece, in table
    // order. The comparison therefore catches a changed order as well as a missing or extra item.
    auto plan = [](int level) {
        std::string out;
        for (const FarmItem& f : LevelTable::forLevel(level).farmAtStart)
            out += (out.empty() ? "" : " ") + std::string(f.picture ? "A" : "P") +
                   std::to_string(f.index);
        return out;
    };
    EXPECT_EQ(plan(3), "");
    EXPECT_EQ(plan(10), "A3 P8 P0 P1 P2 P9 P10");
    EXPECT_EQ(plan(17), "A7 P8 P0 P1 P2 P3 P4 P5 P6 P9 P10 P11");
    EXPECT_EQ(plan(18), "P8 P0 P1 P2 P3 P4 P5 P6 P7");
}

TEST_F(MainScriptTest, FirstFrameClearsResultsAndPreparesTheLevel) {
    // Results left from an earlier level, set to non-zero values so that the zeros expected below
    // prove they were cleared.
    Prefs::setInt(StoredKeys::LevelSuccess, 1);
    Prefs::setInt(StoredKeys::TimesUp, 2);
    CoinBalance::write(300);
    Random::script({1, 2});  // position of S1, rotation of S2
    open(1);
    world.step();
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), 0);
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), 0);
    EXPECT_EQ(text("Coins"), "$300");
    EXPECT_EQ(text("ObjectiveText"), "Find the coins box and pickup money");
    EXPECT_TRUE(active("Objective1"));
    EXPECT_FALSE(active("Objective2"));
    EXPECT_TRUE(active("ObjectivePanel"));
    EXPECT_FALSE(active("Controls"));  // hidden while the objective panel shows
    EXPECT_EQ(world.findWithTag("Player")->transform().position().x, 10.0f);
    // 70 - 1/60 is about 69.98, and the cut-off fraction makes that 69 seconds, or 01:09.
    EXPECT_EQ(text("Clock"), "01:09");  // 70 s less one frame
}

TEST_F(MainScriptTest, PauseStopsTheClockAndSettingsDoNot) {
    auto& m = open(3);
    world.step();
    m.PauseButton();
    // The clock is a static of the class, so it is read without the instance, and its value here
    // is the baseline for both halves of the test.
    const float paused = MainScript::targetTime;
    world.runFor(2.0);
    EXPECT_EQ(MainScript::targetTime, paused);
    m.resume();
    m.Settings();
    world.runFor(2.0);
    // Only the two seconds after resume() are taken off; the two spent paused cost nothing, even
    // with the settings open.
    EXPECT_NEAR(MainScript::targetTime, paused - 2.0f, 1e-3f);
}

TEST_F(MainScriptTest, ClockRunningOutLosesTheLevel) {
    open(3);
    world.step();
    // Exactly one frame's worth of time is left, so the next step brings the clock to zero.
    MainScript::targetTime = 1.0f / 60.0f;
    world.step();
    EXPECT_EQ(MainScript::targetTime, 0.0f);
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), StoredKeys::LevelLost);
    EXPECT_EQ(world.sceneManager().activeScene().name, "GameOver");  // on the same frame
}

TEST_F(MainScriptTest, OpponentFiguresFollowTheirKeys) {
    // The keys must be written before open(), because loading already acts on them: the challenge
    // key is back to "null" before the first frame. Of the three states only the defeated one
    // hides its figure.
    Prefs::setInt("PakRooster", 1);                // defeated
    Prefs::setString("AusRooster", "null");        // withdrawn
    Prefs::setString("UAERooster", "UAERooster");  // challenged when the city opens
    open(3);
    EXPECT_EQ(Prefs::getString("UAERooster"), "null");
    world.step();
    EXPECT_FALSE(active("Pakistan figure"));
    EXPECT_TRUE(active("Australia figure"));
    EXPECT_TRUE(active("UAE figure"));
}

TEST_F(MainScriptTest, FarmLevelsOpenTheDialogueAndTheButtonBuildsForCoins) {
    CoinBalance::write(100);
    auto& m = open(6);
    world.step();
    EXPECT_TRUE(active("FarmDialogue"));
    EXPECT_FALSE(active("Controls"));
    // Level 6 starts with picture A1 standing for the piece not yet built; the button swaps it for
    // P1.
    EXPECT_TRUE(active("A1"));
    EXPECT_TRUE(active("P8"));
    EXPECT_TRUE(active("P0"));
    EXPECT_FALSE(active("P1"));
    EXPECT_EQ(world.findWithTag("Player")->transform().position().x, 10.0f);  // Positions2 1
    m.BildfarmButton();
    EXPECT_FALSE(active("A1"));
    EXPECT_TRUE(active("P1"));
    EXPECT_FALSE(active("FarmDialogue"));
    EXPECT_TRUE(active("FarmBar"));
    // At 60 frames a second the bar needs about 1.67 of these 2 seconds. The objective panel is
    // still closed at that point and opens within the following 1.1 seconds, so the wait after the
    // bar is checked from both sides.
    world.runFor(2.0);  // 100 frames fill the bar
    EXPECT_FALSE(active("FarmBar"));
    EXPECT_FALSE(active("ObjectivePanel"));
    world.runFor(1.1);
    EXPECT_TRUE(active("ObjectivePanel"));
    // The build costs 500, so 100 becomes -400: the balance may go below zero.
    EXPECT_EQ(CoinBalance::read(), -400);  // charged whatever the balance
}

TEST_F(MainScriptTest, LevelsPastTheLastPlayAsTheLast) {
    // Level 23 takes its objective, clock and spawn point from row 18: 300 seconds less one frame,
    // and x = 70 for S7.
    auto& m = open(23);
    world.step();
    EXPECT_TRUE(active("Objective18"));
    EXPECT_TRUE(active("FarmDialogue"));
    EXPECT_EQ(text("ObjectiveText"), "Go to the red indicator and your farm is now developed");
    EXPECT_NEAR(MainScript::targetTime, 300.0f - 1.0f / 60.0f, 1e-3f);
    EXPECT_EQ(world.findWithTag("Player")->transform().position().x, 70.0f);
    m.QuestionMark();
    EXPECT_TRUE(active("Help"));
}

TEST_F(MainScriptTest, TheHelpPanelShowsTheHelpInItsOwnTextAndTheObjectiveStays) {
    StaticVariables::LevelCounter = 1;
    std::string scene = cityScene();
    const std::string help = R"({"name": "Help", "active": false})";
    // Both replacements look for exact text from cityScene(). If that text changes, find() returns
    // npos and replace() throws, so the two must be edited together.
    scene.replace(scene.find(help), help.size(),
                  R"({"name": "Help", "active": false, "children": [{"name": "HelpText",
                       "components": [{"type": "Text"}]}]})");
    const std::string objText = R"("ObjText": "ObjectiveText",)";
    scene.replace(scene.find(objText), objText.size(), objText + R"( "HelpText": "HelpText",)");
    loadScene(scene, "Gameplay.json");
    world.step();
    world.findObjectOfType<MainScript>()->QuestionMark();
    EXPECT_TRUE(active("Help"));
    EXPECT_EQ(text("HelpText"), "Go collect money from your friend");
    EXPECT_EQ(text("ObjectiveText"), "Find the coins box and pickup money");
}

// Both objects start inactive in the scene, so seeing them active means the script showed them.
TEST_F(MainScriptTest, LevelTwoShowsTheDealer) {
    open(2);
    world.step();
    EXPECT_TRUE(active("Dealer"));
    EXPECT_TRUE(active("Icons"));
}

TEST_F(MainScriptTest, WatchingAVideoDoublesTheBalanceReadAtThePressAndAddsTheCredit) {
    CoinBalance::write(300);
    auto& m = open(3);
    world.createGameObject("AdManager").addComponent<AdManager>().videoAdId = "1234567";
    world.runFrames(3);
    m.WatchAd();
    world.runFor(1.0);
    // 300 doubled is 600, and a credit of 500 makes 1100. The credit is added after the doubling;
    // doubling the sum would give 1600.
    EXPECT_EQ(CoinBalance::read(), 1100);
}
