// The game's scene files: each loads cleanly and holds what the screens rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/audio_cameras/audio_script.hpp"
#include "game/state/country_table.hpp"
#include "game/arena/fight_damage.hpp"
#include "game/level_end/game_over_script.hpp"
#include "game/city/main_script.hpp"
#include "game/level_end/spin.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/ui/text.hpp"
#include "game/game_test.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/transform.hpp"

using namespace game;
using namespace platform;

namespace {

// Opens the game's own scene files by name and gathers the messages captured while they load.
class ScenesTest : public game_test::GameTest {
  protected:
    // A failed ASSERT in a helper leaves only the helper: the test is marked as failed and the
    // step is skipped, but the caller runs on. That is why callers check the objects they look up
    // before using them.
    void open(const std::string& name) {
        ASSERT_TRUE(world.sceneManager().loadScene(name)) << name;
        world.step();
    }
    // Returns errors first, then warnings, in one list. The capture is not emptied here, so a
    // caller that wants the messages of one scene must clear it before opening that scene.
    std::vector<std::string> problems() {
        auto errors = Debug::capturedTexts(LogLevel::Error);
        auto warnings = Debug::capturedTexts(LogLevel::Warning);
        errors.insert(errors.end(), warnings.begin(), warnings.end());
        return errors;
    }
};

}  // namespace

TEST_F(ScenesTest, EverySceneOfTheBuildLoadsWithoutProblemsAndHasTheAudioCamera) {
    const auto scenes = SceneManager::buildScenes();
    // The list is a minimum: a scene dropped from the build fails here, where the loop below would
    // just pass it over. Scenes beyond these ten are allowed and get the same checks in that loop.
    for (const char* name :
         {"Splash", "Main", "MainMenu", "LevelSelection", "Gameplay", "PlayerSelection",
          "Gameplayfighting", "GameOver", "CharacterSelection", "Loading"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), name), scenes.end()) << name;
    for (const auto& name : scenes) {
        // Cleared before the scene opens, so that a message from the scene before is not reported
        // again under this name.
        Debug::clearCapture();
        open(name);
        for (const auto& p : problems()) ADD_FAILURE() << name << ": " << p;
        auto* camera = world.find("Main Camera");
        ASSERT_NE(camera, nullptr) << name;
        EXPECT_NE(camera->getComponent<AudioScript>(), nullptr) << name;
    }
}

TEST_F(ScenesTest, TheCityHoldsItsLevelsOpponentsFarmAndWheel) {
    open("Gameplay");
    auto* m = world.findObjectOfType<MainScript>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Objectives.size(), 18u);
    EXPECT_EQ(m->Positions.size(), 3u);
    EXPECT_EQ(m->Positions2.size(), 9u);
    EXPECT_EQ(m->constructionechievement.size(), 8u);
    EXPECT_EQ(m->constructionprocess.size(), 12u);
    // An ASSERT, because the loop below indexes slots 0 to 14 and would read past the end of a
    // shorter list.
    ASSERT_EQ(m->countreyroosters.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        // The slot number is the country's opponent index, so the order of the list matters: slot
        // 3, for example, must hold "India Rooster".
        const Country* c = CountryTable::byOpponentIndex(static_cast<std::int32_t>(i));
        ASSERT_TRUE(m->countreyroosters[i]);
        // The marker's parent names the opponent key.
        EXPECT_EQ(m->countreyroosters[i]->name(), c->opponentKey) << i;
        auto* marker = m->countreyroosters[i]->transform().find("Marker");
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_EQ(marker->gameObject().tag(), "Particle");
    }
    EXPECT_NE(world.findWithTag("Player"), nullptr);
    for (auto* name : {"Level2", "Joystick", "EarningText"})
        EXPECT_NE(world.find(name), nullptr) << name;
    // The dealer's marker belongs to the level-2 objective.
    auto* markers = m->Objectives[1]->transform().find("Markers");
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->children().front()->gameObject().tag(), "Particle");
    // Taken by position, so the order of Level2's children in the scene file counts: a new child
    // put before the car would break this check.
    auto* car = world.find("Level2")->transform().children()[1];
    EXPECT_EQ(car->gameObject().tag(), "Car");
    auto* spin = world.findObjectOfType<Spin>();
    EXPECT_EQ(spin, nullptr);  // the wheel panel opens at the marker
    // The search passes over inactive objects, so the same call that gave null above finds the
    // wheel once its panel is active.
    m->spinthewheel->setActive(true);
    spin = world.findObjectOfType<Spin>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->prize.size(), 6u);
    EXPECT_GE(spin->animationCurves.size(), 2u);
}

TEST_F(ScenesTest, TheArenaFightersCarryTheirHealthBarsAndFeet) {
    open("Gameplayfighting");
    auto* player = world.findWithTag("Player");
    auto* enemy = world.find("EnemyRooster");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    // Both fighters must enter the arena at exactly 1.0, a value a float holds without rounding.
    EXPECT_EQ(FightDamage::health(*player), 1.0f);
    EXPECT_EQ(FightDamage::health(*enemy), 1.0f);
    EXPECT_EQ(player->transform().find("Foot")->gameObject().tag(), "Foot");
    EXPECT_EQ(enemy->transform().find("EnemyFoot")->gameObject().tag(), "EnemyFoot");
    EXPECT_NE(world.find("Hitclip2forenemy"), nullptr);
}

TEST_F(ScenesTest, TheLevelEndHasItsAchievementTexts) {
    open("GameOver");
    auto* g = world.findObjectOfType<GameOverScript>();
    ASSERT_NE(g, nullptr);
    EXPECT_GE(g->achievementstring.size(), 12u);
}

// The level-end screen says how the level ended, what it paid, and after a win its success
// panel's show animation brings the three stars one a second.
TEST_F(ScenesTest, TheLevelEndShowsItsHeadingTheRewardAndTheStars) {
    // One way for a level to end: the stored results the screen starts from, then the texts it
    // must show and whether the stars come.
    struct Case {
        int success;
        int timesUp;
        bool lostInArena;
        const char* heading;
        const char* reward;
        bool stars;
    };
    // The two losses store the same results and differ only in lostInArena, so that flag alone
    // decides between the lost fight and the time running out.
    for (const Case& c : {Case{1, 0, false, "Level 3 won!", "Reward $700", true},
                          Case{0, 2, true, "The fight is lost!", "", false},
                          Case{0, 2, false, "Time is up!", "", false}}) {
        // All of this is set before the scene opens, since the screen works from it. The 3 turns
        // up in the winning heading. The bet is stored in each case, yet only the win may show a
        // reward.
        StaticVariables::LevelCounter = 3;
        StaticVariables::lostInArena = c.lostInArena;
        Prefs::setInt(StoredKeys::LevelSuccess, c.success);
        Prefs::setInt(StoredKeys::TimesUp, c.timesUp);
        Prefs::setInt(StoredKeys::Bet, 200);
        open("GameOver");
        // A missing object gives "(none)", so the comparison fails with a readable text instead of
        // following a null pointer.
        auto text = [this](const char* name) {
            return world.find(name) ? world.find(name)->getComponent<Text>()->text()
                                    : std::string("(none)");
        };
        EXPECT_EQ(text("Canvas/GameOverHeading"), c.heading);
        EXPECT_EQ(text("Canvas/LevelSuccessPanel/GameOverReward"), c.reward);
        // Reads the star's own switch, which does not depend on whether the panel above it is
        // active, so the same check serves wins and losses.
        auto star = [this](const char* name) {
            return world.find("Canvas/LevelSuccessPanel")->transform().find(name)->gameObject().activeSelf();
        };
        world.runFor(0.5);  // the panel has grown: the stars start
        EXPECT_FALSE(star("Star1"));
        // The checks fall about 0.5, 1.6 and 3.6 seconds after opening. On a win the first star
        // must come between the first two checks, and the other two between the last two; on a
        // loss none may come.
        world.runFor(1.1);
        EXPECT_EQ(star("Star1"), c.stars) << c.heading;
        EXPECT_FALSE(star("Star2"));
        world.runFor(2.0);
        EXPECT_EQ(star("Star2"), c.stars) << c.heading;
        EXPECT_EQ(star("Star3"), c.stars) << c.heading;
    }
}

// The figures the menus show stand in full on the screen, beside (not behind) the buttons,
// from a 4:3 screen to a wide one.
TEST_F(ScenesTest, TheSelectionScreensFiguresAreSeenWholeOnEveryScreenShape) {
    struct Case {
        const char* scene;
        const char* figure;
        float leftOf;  // the figure stays right of this share of the width (the grid's edge)
        float below;   // and under this share of the height (the level buttons, the top bar)
    };
    // The shares become pixels per screen: at 800x600 ShowRooster must stay right of x = 440 and
    // under y = 516, and Figure0 under y = 252. Screen y is counted from the bottom up.
    for (const Case& c : {Case{"LevelSelection", "Figure0", 0.0f, 0.42f},
                          Case{"PlayerSelection", "ShowRooster", 0.55f, 0.86f}}) {
        open(c.scene);
        auto* figure = world.find(c.figure);
        ASSERT_NE(figure, nullptr) << c.figure;
        const Camera* camera = Camera::main(world);
        ASSERT_NE(camera, nullptr);
        // The rooster's box: 0.3 to each side, 0.9 high, 0.45 ahead and behind, scaled.
        const Vector3 s = figure->transform().lossyScale();
        // Checks the eight corners of the box on both screens. With every corner in front of the
        // camera, the box's picture lies within the outline of its projected corners, so corners
        // inside the limits mean that the whole box is.
        for (const Vector2 screen : {Vector2{800, 600}, Vector2{1920, 1080}})
            for (float x : {-0.3f, 0.3f})
                for (float y : {0.0f, 0.9f})
                    for (float z : {-0.45f, 0.45f}) {
                        // The order is scale, then rotate, then move, which takes a corner from
                        // the figure's own space to the world. The box starts at y = 0, so the
                        // figure's origin is taken to be at its feet.
                        const Vector3 corner = figure->transform().position() +
                                               figure->transform().rotation() *
                                                   Vector3{x * s.x, y * s.y, z * s.z};
                        const auto p = CameraProjection::worldToScreen(*camera, corner, screen);
                        ASSERT_TRUE(p.has_value()) << c.scene;
                        EXPECT_GT(p->x, c.leftOf * screen.x) << c.scene << " " << screen.x;
                        EXPECT_LT(p->x, screen.x) << c.scene;
                        EXPECT_GT(p->y, 0.0f) << c.scene << " " << screen.x;
                        EXPECT_LT(p->y, c.below * screen.y) << c.scene;
                    }
    }
}

// A bar a scene means to fill (it gives a fill amount or direction) is a filled image; left
// a plain one, it would always be drawn full.
TEST_F(ScenesTest, EveryImageGivenAFillIsAFilledImage) {
    // Counts the images checked, so that the test can't pass by finding none.
    int bars = 0;
    // A std::function, because the lambda calls itself by name for the children, which a plain
    // auto variable would not allow in its own initializer.
    const std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& object, const std::string& file) {
            for (const auto& c : object.value("components", nlohmann::json::array())) {
                if (c.value("type", "") != "Image") continue;
                // Either key alone marks the image as a bar. One without an imageType reads as ""
                // below and so fails, as a plain image should.
                if (!c.contains("fillAmount") && !c.contains("fillMethod")) continue;
                ++bars;
                EXPECT_EQ(c.value("imageType", ""), "Filled")
                    << file << ": " << object.value("name", "");
            }
            for (const auto& child : object.value("children", nlohmann::json::array()))
                walk(child, file);
        };
    for (const auto& name : SceneManager::buildScenes()) {
        // Reads the file itself instead of the loaded scene, since the question is which keys were
        // written there.
        const auto path = Resources::assetsRoot() / "scenes" / (name + ".json");
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        const auto scene = nlohmann::json::parse(in);
        for (const auto& object : scene.value("objects", nlohmann::json::array()))
            walk(object, path.string());
    }
    // Without this floor, a renamed component type or key would leave nothing to check and the
    // test would still pass.
    EXPECT_GE(bars, 4);
}
