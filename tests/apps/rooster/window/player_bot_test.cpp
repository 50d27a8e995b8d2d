// A player bot: the game from a fresh store, played only through the window's events (keys,
// and clicks on what is drawn), steered by the objective on the minimap as read from the
// picture. It reads the store and the screens' texts to check them, and never touches the
// game's state. With ROOSTER_PICTURES set to a folder it saves a picture of every screen it
// passes there (`./dev screenshots` writes the README's).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/city/minimap_marker.hpp"
#include "game/level_end/game_over_script.hpp"
#include "game/state/coin_balance.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class RoosterPlayerBotTest : public RoosterWindowTest {
  protected:
    void SetUp() override {
        width = 960;
        height = 600;
        RoosterWindowTest::SetUp();
    }

    // The screen as it is now, kept under the given name when pictures are asked for.
    platform::Screenshot keep(const std::string& name) {
        const platform::Screenshot shot = shoot();
        if (const char* folder = std::getenv("ROOSTER_PICTURES")) {
            std::filesystem::create_directories(folder);
            const auto file = std::filesystem::path(folder) / ("rooster-" + name + ".png");
            EXPECT_TRUE(shot.savePng(file.string())) << file;
        }
        return shot;
    }

    // Where the minimap shows the objective: the direction from its middle (x to the right,
    // y up the map, which is the way the camera looks), from the pixels of the objective's
    // colour within the map's square. Empty when the map shows none.
    struct Sighting {
        bool seen = false;
        float x = 0.0f;
        float y = 0.0f;
        float angle() const { return std::atan2(x, y) * 57.29578f; }  // right of ahead
        float reach() const { return std::sqrt(x * x + y * y); }
    };
    Sighting readMap(const platform::Screenshot& shot) {
        const platform::Rect r = rectOf("Minimap");
        const float side = std::min(r.width, r.height);
        const platform::Vector2 c = r.center();
        const platform::Color want = game::MinimapMarker::Objective;
        double sx = 0, sy = 0;
        int count = 0;
        for (int y = static_cast<int>(c.y - side / 2); y < static_cast<int>(c.y + side / 2); ++y)
            for (int x = static_cast<int>(c.x - side / 2); x < static_cast<int>(c.x + side / 2);
                 ++x) {
                const platform::Color p = shot.pixel(x, shot.height - 1 - y);
                if (std::abs(p.r - want.r) < 0.08f && std::abs(p.g - want.g) < 0.08f &&
                    std::abs(p.b - want.b) < 0.08f) {
                    sx += x - c.x;
                    sy += y - c.y;
                    ++count;
                }
            }
        if (count < 4) return {};
        return {true, static_cast<float>(sx / count / (side / 2)),
                static_cast<float>(sy / count / (side / 2))};
    }

    void release(SDL_Keycode& key) {
        if (key != SDLK_UNKNOWN) pushKey(SDL_KEYUP, key);
        key = SDLK_UNKNOWN;
    }

    // On foot to the objective the map shows, W held: a tap of Left or Right while it lies
    // off to that side (a walk keeps the heading it began with, so each tap turns it). Two
    // frames in three are stepped without drawing. True once the map shows no objective
    // (it was taken) or the next one somewhere else, within `seconds` of game time.
    bool walkToObjective(double seconds) {
        pushKey(SDL_KEYDOWN, SDLK_w);
        SDL_Keycode side = SDLK_UNKNOWN;
        Sighting last;
        bool taken = false;
        const int steps = static_cast<int>(seconds * 20.0);
        for (int i = 0; i < steps && !taken; ++i) {
            const Sighting seen = readMap(shoot());
            // Taken: gone from the map, or the map shows the next objective elsewhere.
            taken = !seen.seen || (last.seen && std::hypot(seen.x - last.x, seen.y - last.y) > 0.3f);
            last = seen;
            if (side != SDLK_UNKNOWN) {
                release(side);
            } else if (seen.seen) {
                if (seen.angle() > 10.0f) side = SDLK_RIGHT;
                if (seen.angle() < -10.0f) side = SDLK_LEFT;
                if (side != SDLK_UNKNOWN) pushKey(SDL_KEYDOWN, side);
            }
            session->runFrames(2);
        }
        release(side);
        pushKey(SDL_KEYUP, SDLK_w);
        shoot();
        return taken;
    }

    // At the wheel: Up held, Left or Right held while the objective lies off to that side
    // (the car's camera looks the way it drives), until the map shows no objective.
    bool driveToObjective(double seconds) {
        pushKey(SDL_KEYDOWN, SDLK_UP);
        SDL_Keycode side = SDLK_UNKNOWN;
        bool reached = false;
        const int steps = static_cast<int>(seconds * 30.0);
        for (int i = 0; i < steps && !reached; ++i) {
            const Sighting seen = readMap(shoot());
            reached = !seen.seen;
            SDL_Keycode want = SDLK_UNKNOWN;
            if (seen.seen && seen.angle() > 8.0f) want = SDLK_RIGHT;
            if (seen.seen && seen.angle() < -8.0f) want = SDLK_LEFT;
            if (want != side) {
                release(side);
                side = want;
                if (side != SDLK_UNKNOWN) pushKey(SDL_KEYDOWN, side);
            }
            session->runFrames(1);
        }
        release(side);
        pushKey(SDL_KEYUP, SDLK_UP);
        shoot();
        return reached;
    }

    // The city opened at a level: the black cover gone, the objective read and closed.
    void beginLevel(const std::string& picture) {
        waitFor("Gameplay", 4.0);
        skip(2.6);
        ASSERT_TRUE(object("ObjectivePanel").activeSelf());
        keep(picture);
        click("ObjectiveOk");
        EXPECT_FALSE(object("ObjectivePanel").activeSelf());
    }

    // The level's end as it opens: its interstitial closed, the counts run.
    void levelEnd(double seconds, const std::string& picture) {
        waitFor("GameOver", seconds);
        EXPECT_TRUE(closeAdvert()) << "the level's end opens with an interstitial";
        skip(3.5);  // the counts and the stars
        keep(picture);
    }

    std::string text(const std::string& name) {
        return object(name).getComponent<platform::Text>()->text();
    }
    static int stored(std::string_view key) { return platform::Prefs::getInt(std::string(key)); }
};

}  // namespace

TEST_F(RoosterPlayerBotTest, PlaysTheFirstLevelsThroughFromAFreshStore) {
    using game::StoredKeys;
    open("Splash");
    keep("splash");
    waitFor("Main", 2.5);
    keep("main-menu");
    click("PlayButton");
    ASSERT_TRUE(object("NewGameDialogue").activeSelf());
    keep("new-game");
    click("NewGameYes");
    ASSERT_TRUE(closeAdvert()) << "a new game opens with an interstitial";
    waitFor("Loading", 1.0);
    keep("loading");

    // Level 1, left alone: the clock runs out and the level is lost.
    beginLevel("level-1");
    EXPECT_EQ(text("TimeText").substr(0, 3), "01:");
    skip(60.0);
    keep("level-1-clock");
    levelEnd(12.0, "time-up");
    EXPECT_EQ(text("GameOverHeading"), game::GameOverScript::TimeIsUpHeading);
    expectDrawn("LevelFailPanel");
    EXPECT_EQ(stored(StoredKeys::TimesUp), StoredKeys::LevelLost);
    EXPECT_EQ(stored(StoredKeys::LevelSuccess), 0);
    EXPECT_EQ(stored(StoredKeys::UnlockedLevels), 1);
    EXPECT_EQ(game::CoinBalance::read(), 0);

    // Level 1 again: to the money box by the map, the level won.
    click("RestartButton");
    beginLevel("level-1-again");
    ASSERT_TRUE(walkToObjective(40.0)) << "the money box was never reached";
    keep("city");
    levelEnd(7.0, "level-1-won");
    EXPECT_EQ(text("GameOverHeading"), game::GameOverScript::wonHeading(1));
    EXPECT_EQ(text("GameOverCoins"), "$1700");
    expectDrawn("LevelSuccessPanel");
    EXPECT_EQ(stored(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
    EXPECT_EQ(stored(StoredKeys::UnlockedLevels), 2);
    EXPECT_EQ(game::CoinBalance::read(), 700 + 1000);

    // Level 2: on foot to the dealer, then the car to its destination.
    click("NextButton");
    beginLevel("level-2");
    ASSERT_TRUE(walkToObjective(40.0)) << "the dealer was never reached";
    skip(1.2);  // the car is brought
    ASSERT_TRUE(readMap(keep("car-brought")).seen) << "the destination is not on the map";
    pushKey(SDL_KEYDOWN, SDLK_UP);
    for (int i = 0; i < 20; ++i) shoot();
    pushKey(SDL_KEYUP, SDLK_UP);
    keep("car");
    ASSERT_TRUE(driveToObjective(60.0)) << "the car never reached its destination";
    levelEnd(4.0, "level-2-won");
    EXPECT_EQ(text("GameOverHeading"), game::GameOverScript::wonHeading(2));
    EXPECT_EQ(stored(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
    EXPECT_EQ(stored(StoredKeys::UnlockedLevels), 3);
    EXPECT_EQ(game::CoinBalance::read(), 700 + 1000 - 1000 + 1000);
    EXPECT_EQ(text("GameOverCoins"), "$1700");
}
