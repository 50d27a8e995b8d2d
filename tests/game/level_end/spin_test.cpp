/*
 * Checks the prize wheel, from its angle arithmetic to the scene change that a finished spin leads
 * to. The fixture stores a marker bet, loads a small city scene and runs one frame, so a test
 * begins with a wheel that has started. A test then scripts the random draws, calls spin and
 * advances game time: the wheel turns, the prize is stored as the bet, the bet panel opens and the
 * selection scene loads. Outcomes are read from the wheel, the scene objects, the stored
 * preferences and the log. The draws have to be scripted before spin is called.
 */
#include "game/level_end/spin.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/audio_cameras/audio_script.hpp"
#include "game/city/player.hpp"
#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/random.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

// Prizes rise by 100 from 100, so the stored bet tells which sector won: index 4 gives 500.
// BetPanel and Loading start inactive, which lets a test see the moment they are shown.
const char* CityScene = R"({"objects": [
  {"name": "Main Camera", "components": [
    {"type": "AudioScript", "horn": "Horn", "buttonClick": "Click"}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "Player", "countryname": "India Rooster"}]},
  {"name": "Canvas", "children": [
    {"name": "Wheel", "components": [{"type": "Spin",
      "prize": [100, 200, 300, 400, 500, 600], "animationCurves": ["linear", "quadraticIn"],
      "BetDialogue": "Canvas/BetPanel", "loading": "Canvas/Loading", "prizes": "Canvas/BetText",
      "opponentname": "Canvas/BetPanel/Opponent", "_player": "Player"}]},
    {"name": "BetText", "components": [{"type": "Text"}]},
    {"name": "BetPanel", "active": false, "children": [
      {"name": "Opponent", "components": [{"type": "Text"}]}]},
    {"name": "Loading", "active": false}]}
]})";

class SpinTest : public game_test::GameTest {
  protected:
    SpinTest() {
        useScenes({{"Gameplay", CityScene},
                   {"PlayerSelection", R"({"objects": [{"name": "Selection"}]})"}});
        dir.write("assets/Audio/Horn.json", R"({"length": 1.5})");
        dir.write("assets/Audio/Click.json", R"({"length": 0.2})");
        // 77 is not among the prizes, so reading it back later proves that no prize has been
        // stored yet.
        Prefs::setInt(StoredKeys::Bet, 77);
        world.sceneManager().loadScene("Gameplay");
        wheel = world.findObjectOfType<Spin>();
        // The first frame starts the wheel, which works out anglePerItem from the prize list.
        world.step();
    }

    // The path is relative to Canvas: "BetPanel/Opponent" here is "Canvas/BetPanel/Opponent" in
    // the scene. The object must exist, because the result is dereferenced directly.
    GameObject& inCanvas(const std::string& path) {
        return world.find("Canvas")->transform().find(path)->gameObject();
    }
    AudioSource& horn() { return *AudioScript::onMainCamera(world)->HornClickSource; }

    // Belongs to the loaded scene, so it has to be looked up again after another scene is loaded.
    Spin* wheel = nullptr;
};

}  // namespace

TEST(SpinMathsTest, SectorsShareTheCircleByIntegerDivision) {
    struct Case {
        std::size_t prizes;
        float angle;
    };
    // The fraction is dropped: 360 / 7 gives 51 and 360 / 11 gives 32. Zero prizes give 0 instead
    // of a division by zero.
    for (const Case& c : {Case{6, 60.0f}, Case{7, 51.0f}, Case{8, 45.0f}, Case{11, 32.0f},
                          Case{1, 360.0f}, Case{0, 0.0f}})
        EXPECT_EQ(Spin::anglePerItemFor(c.prizes), c.angle) << c.prizes;
    // Whole turns plus the sector's offset: 2 * 360 + 4 * 60 = 960, and below 3 * 360 + 6 * 51 =
    // 1386.
    EXPECT_EQ(Spin::endAngle(2, 4, 60.0f), 960.0f);
    EXPECT_EQ(Spin::endAngle(3, 6, 51.0f), 1386.0f);
    EXPECT_EQ(Spin::endAngle(1, 0, 60.0f), 360.0f);
}

TEST_F(SpinTest, ASpinOfTwoTurnsToSectorFourEndsAt960AfterTenSeconds) {
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->anglePerItem, 60.0f);
    Random::script({2, 4, 0});  // turns, sector, curve
    wheel->spin();
    EXPECT_TRUE(wheel->startspining);
    world.step();
    EXPECT_TRUE(wheel->spinning);
    EXPECT_EQ(wheel->randomTime, 2);
    EXPECT_EQ(wheel->itemNumber, 4);
    EXPECT_TRUE(Debug::contains("Animation Curve is:2"));
    EXPECT_TRUE(horn().isPlaying());
    // The horn clip lasts 1.5 s and this spin 10 s, so it must loop to sound until the wheel
    // stops.
    EXPECT_TRUE(horn().loop());

    world.runFor(5.0);  // linear: half way at half time
    // At 96 degrees a second a frame of 1/60 s moves the wheel 1.6 degrees, so the tolerance is
    // just under two frames.
    EXPECT_NEAR(wheel->wheelAngle(), 480.0f, 3.0f);
    world.runFor(4.9);
    EXPECT_TRUE(wheel->spinning);
    EXPECT_EQ(Prefs::getInt(StoredKeys::Bet), 77);
    world.runFor(0.1);
    EXPECT_FALSE(wheel->spinning);
    EXPECT_FALSE(wheel->startspining);
    EXPECT_EQ(wheel->wheelAngle(), 960.0f);
    // wheelAngle keeps the full turns, while the transform reports the angle within one turn: 960
    // - 720 = 240.
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 240.0f, 1e-3f);
    EXPECT_FALSE(horn().isPlaying());
    EXPECT_EQ(Prefs::getInt(StoredKeys::Bet), 500);
    EXPECT_EQ(inCanvas("BetText").getComponent<Text>()->text(), "Bet:$ 500");
}

TEST_F(SpinTest, TheBetPanelNamesTheOpponentAndRoosterSelectionFollows) {
    Random::script({1, 0, 1});
    wheel->spin();
    // One turn takes 5 s, so the spin has just ended and the panel is still about a second away.
    world.runFor(5.1);
    ASSERT_FALSE(wheel->spinning);
    EXPECT_FALSE(inCanvas("BetPanel").activeSelf());
    world.runFor(1.0);
    EXPECT_TRUE(inCanvas("BetPanel").activeSelf());
    EXPECT_EQ(inCanvas("BetPanel/Opponent").getComponent<Text>()->text(), "INDIA ROOSTER");
    world.runFor(3.9);
    // About 10 s after spin the scene still stands; the switch comes within the next 0.2 s.
    EXPECT_EQ(world.sceneManager().activeScene().name, "Gameplay");
    EXPECT_FALSE(inCanvas("Loading").activeSelf());
    world.runFor(0.2);
    EXPECT_EQ(world.sceneManager().activeScene().name, "PlayerSelection");
    EXPECT_EQ(Prefs::getInt(StoredKeys::Bet), 100);
}

TEST_F(SpinTest, TheNumberOfTurnsSetsTheSpinTime) {
    for (int turns : {1, 2, 3}) {
        SCOPED_TRACE(turns);
        Random::script({static_cast<double>(turns), 1, 0});
        wheel->spin();
        world.step();
        // The 20 s limit ends the loop if the wheel should not stop; the longest spin here takes
        // 15 s.
        const double began = world.time().time;
        while (wheel->spinning && world.time().time - began < 20.0) world.step();
        EXPECT_NEAR(world.time().time - began, turns * 5.0, 0.05);
        EXPECT_EQ(wheel->wheelAngle(), turns * 360.0f + 60.0f);
        world.runFor(6.0);  // through the bet panel; the scene then changes
        world.sceneManager().loadScene("Gameplay");
        // The reload replaced the wheel, so the old pointer must not be used for the next round.
        wheel = world.findObjectOfType<Spin>();
        world.step();
    }
}

TEST_F(SpinTest, TheSpinFollowsItsCurveFromTheWheelsCurrentAngle) {
    wheel->transform().setEulerAngles({0, 0, 30});
    Random::script({1, 0, 1});  // quadraticIn: a quarter of the way at half time
    wheel->spin();
    world.step();
    world.runFor(2.5 - 1.0 / 60.0);
    // The end angle is absolute, 360 and not 30 + 360. A quarter of the remaining 330 degrees is
    // 82.5, which puts the wheel near 112.5.
    EXPECT_NEAR(wheel->wheelAngle(), 30.0f + (360.0f - 30.0f) * 0.25f, 3.0f);
    world.runFor(2.6);
    EXPECT_EQ(wheel->wheelAngle(), 360.0f);
}

TEST_F(SpinTest, AWheelWithoutPrizesReportsItAndLeavesTheBet) {
    wheel->prize.clear();
    // Start is called again because the angle was worked out in the fixture, when there were still
    // six prizes.
    wheel->start();
    EXPECT_EQ(wheel->anglePerItem, 0.0f);
    wheel->spin();
    world.runFor(20.0);
    EXPECT_FALSE(wheel->spinning);
    EXPECT_FALSE(wheel->startspining);
    EXPECT_EQ(Prefs::getInt(StoredKeys::Bet), 77);
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(inCanvas("BetPanel").activeSelf());
    EXPECT_EQ(world.sceneManager().activeScene().name, "Gameplay");
}

TEST_F(SpinTest, AnUnknownCurveNameIsReported) {
    loadScene(R"({"objects": [{"name": "Wheel", "components": [{"type": "Spin",
        "prize": [1, 2], "animationCurves": ["cubicOut", "wobbly"]}]}]})",
              "city.json");
    auto* w = world.findObjectOfType<Spin>();
    // The unknown name is dropped and the valid one before it is kept; the single error names both
    // the scene file and the bad curve.
    EXPECT_EQ(w->animationCurves, std::vector<Easing>{Easing::CubicOut});
    auto errors = Debug::capturedTexts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("city.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("wobbly"), std::string::npos) << errors[0];
}
