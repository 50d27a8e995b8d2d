// A player bot: the game from a fresh store, played only through the window's events (keys,
// and clicks on what is drawn), steered by the objective on the minimap as read from the
// picture. It reads the store and the screens' texts to check them, and never touches the
// game's state. With ROOSTER_PICTURES set to a folder it saves a picture of every screen it
// passes there (`./dev screenshots` writes the README's).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <algorithm>

#include "game/city/minimap_marker.hpp"
#include "game/level_end/game_over_script.hpp"
#include "game/shop/shop_tile.hpp"
#include "game/state/coin_balance.hpp"
#include "game/state/country_table.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class RoosterPlayerBotTest : public RoosterWindowTest {
  protected:
    // The README's pictures at the window's usual size; otherwise a smaller one, quicker to
    // draw in software (and still wide enough for the advert banner to leave the panels'
    // corners free).
    void SetUp() override {
        const bool pictures = std::getenv("ROOSTER_PICTURES") != nullptr;
        width = pictures ? 960 : 640;
        height = pictures ? 600 : 400;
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
        if (!onScreen("Minimap")) return {};  // put away with the play controls
        const platform::Rect r = rectOf("Minimap");
        const float half = std::min(r.width, r.height) / 2;
        const platform::Vector2 c = r.center();
        const platform::Color want = game::MinimapMarker::Objective;
        std::vector<platform::Vector2> marked;
        for (int y = static_cast<int>(c.y - half); y < static_cast<int>(c.y + half); ++y)
            for (int x = static_cast<int>(c.x - half); x < static_cast<int>(c.x + half); ++x) {
                const platform::Color p = shot.pixel(x, shot.height - 1 - y);
                if (std::abs(p.r - want.r) < 0.08f && std::abs(p.g - want.g) < 0.08f &&
                    std::abs(p.b - want.b) < 0.08f)
                    marked.push_back({(x - c.x) / half, (y - c.y) / half});
            }
        if (marked.size() < 4) return {};
        // Several objectives (the opponents): the one nearest the middle.
        auto reach = [](const platform::Vector2& p) { return std::hypot(p.x, p.y); };
        const platform::Vector2 nearest = *std::min_element(
            marked.begin(), marked.end(),
            [&](const auto& a, const auto& b) { return reach(a) < reach(b); });
        double sx = 0, sy = 0;
        int count = 0;
        for (const auto& p : marked)
            if (std::hypot(p.x - nearest.x, p.y - nearest.y) < 0.15f) {
                sx += p.x;
                sy += p.y;
                ++count;
            }
        return {true, static_cast<float>(sx / count), static_cast<float>(sy / count)};
    }

    // Whether an element of the interface is on the screen now.
    bool onScreen(const std::string& name) {
        for (const auto& e : platform::UiRenderer::elements(world(), screen()))
            if (e.object->name() == name) return true;
        return false;
    }

    void release(SDL_Keycode& key) {
        if (key != SDLK_UNKNOWN) pushKey(SDL_KEYUP, key);
        key = SDLK_UNKNOWN;
    }

    // On foot to the objective the map shows, W held: a tap of Left or Right while it lies
    // off to that side (a walk keeps the heading it began with, so each tap turns it). Two
    // frames in three are stepped without drawing. True once the map shows no objective
    // (it was taken) or the next one somewhere else, within `seconds` of game time.
    // With `until` named, the walk ends when that element shows instead; a `picture` is
    // kept a second and a half into the walk.
    bool walkToObjective(double seconds, const std::string& until = "",
                         const std::string& picture = "") {
        pushKey(SDL_KEYDOWN, SDLK_w);
        SDL_Keycode side = SDLK_UNKNOWN;
        Sighting last;
        bool taken = false;
        // Steps without getting nearer the objective on the map: a wall in the way.
        int still = 0;
        float nearest = 10.0f;
        const int steps = static_cast<int>(seconds * 20.0);
        for (int i = 0; i < steps && !taken; ++i) {
            const Sighting seen = readMap(i == 30 && !picture.empty() ? keep(picture) : shoot());
            // Taken: gone from the map, or the map shows the next objective elsewhere.
            if (until.empty())
                taken = !seen.seen ||
                        (last.seen && std::hypot(seen.x - last.x, seen.y - last.y) > 0.3f);
            else
                taken = onScreen(until);
            if (seen.seen && seen.reach() < nearest - 0.01f) {
                nearest = seen.reach();
                still = 0;
            } else {
                ++still;
            }
            last = seen;
            if (taken) break;
            if (still >= 20) {
                nearest = 10.0f;
                release(side);
                detour(seen.x < 0.0f ? SDLK_LEFT : SDLK_RIGHT);
                still = 0;
                continue;
            }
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

    // Round a wall met head on (W stays held): a step back, then along it towards the side
    // the objective lies on, far enough to pass a block, and on past its corner.
    void detour(SDL_Keycode way) {
        pushKey(SDL_KEYUP, SDLK_w);
        pushKey(SDL_KEYDOWN, SDLK_s);
        for (int i = 0; i < 6; ++i) {
            shoot();
            session->runFrames(2);
        }
        pushKey(SDL_KEYUP, SDLK_s);
        pushKey(SDL_KEYDOWN, way);
        for (int i = 0; i < 45; ++i) {
            shoot();
            session->runFrames(2);
        }
        pushKey(SDL_KEYUP, way);
        // Then straight on a while, past the block's corner, before steering again.
        pushKey(SDL_KEYDOWN, SDLK_w);
        for (int i = 0; i < 25; ++i) {
            shoot();
            session->runFrames(2);
        }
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
        ASSERT_NO_FATAL_FAILURE(waitUntilDrawn("ObjectivePanel", 4.0));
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

    // From the splash screen through a new game into the city.
    void newGame() {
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
    }

    // Level 1, left alone: the clock runs out and the level is lost.
    void loseLevelOneOnTheClock() {
        using game::StoredKeys;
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
        click("RestartButton");
    }

    // Level 1: to the money box by the map.
    void winLevelOne() {
        using game::StoredKeys;
        beginLevel("level-1-again");
        ASSERT_TRUE(walkToObjective(40.0, "", "city")) << "the money box was never reached";
        levelEnd(7.0, "level-1-won");
        EXPECT_EQ(text("GameOverHeading"), game::GameOverScript::wonHeading(1));
        EXPECT_EQ(text("GameOverCoins"), "$1700");
        expectDrawn("LevelSuccessPanel");
        EXPECT_EQ(stored(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
        EXPECT_EQ(stored(StoredKeys::UnlockedLevels), 2);
        EXPECT_EQ(game::CoinBalance::read(), 700 + 1000);
        click("NextButton");
    }

    // Level 2: on foot to the dealer, then the car to its destination.
    void winLevelTwo() {
        using game::StoredKeys;
        beginLevel("level-2");
        ASSERT_TRUE(walkToObjective(40.0)) << "the dealer was never reached";
        skip(1.2);  // the car is brought
        ASSERT_TRUE(readMap(shoot()).seen) << "the destination is not on the map";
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
        click("NextButton");
    }

    // Level 3: an opponent's marker, the wheel, a rooster and an accessory bought, the arena.
    void winLevelThree() {
        using game::StoredKeys;
        beginLevel("level-3");
        // To the nearest opponent's marker, which opens the prize wheel.
        ASSERT_TRUE(walkToObjective(60.0, "SpinButton")) << "no opponent's marker was reached";
        keep("wheel");
        click("SpinButton");
        bool announced = false;
        for (int i = 0; i < 30 * 60 && scene() != "PlayerSelection"; ++i) {
            world().step();
            if (!announced && onScreen("BetDialogue")) {
                keep("bet");
                announced = true;
            }
        }
        ASSERT_EQ(scene(), "PlayerSelection");
        EXPECT_TRUE(announced) << "the bet was never announced";
        EXPECT_GE(stored(StoredKeys::Bet), 100);
        closeAdvert();
        skip(0.5);
        keep("selection-open");
        const int coins = game::CoinBalance::read();  // with what was picked up on the way

        // India's rooster bought, then a cap: the rooster is seen wearing it.
        click("FlagIndian");
        ASSERT_TRUE(onScreen("BuyDialogue"));
        EXPECT_EQ(text("BuyWhat"), "Buy India's rooster for");
        keep("buy-rooster");
        click("BuyOk");
        skip(1.0);
        const platform::Screenshot bare = shoot();
        click("ShopButton");
        EXPECT_EQ(text("PriceCap"), "$500");
        keep("shop");
        click("BuyCap");
        EXPECT_FALSE(onScreen("ShopPanel")) << "buying closes the shop";
        skip(1.0);
        const platform::Screenshot dressed = keep("selection");
        const platform::Rect rooster{screen().x * 0.55f, screen().y * 0.2f, screen().x * 0.45f,
                                     screen().y * 0.65f};
        EXPECT_GT(changed(bare, dressed, rooster), static_cast<int>(rooster.width * rooster.height / 1500))
            << "the cap is not seen on the rooster";
        click("ShopButton");
        EXPECT_EQ(text("PriceCap"), game::ShopTile::WornText);
        keep("shop-worn");
        click("ShopClose");
        EXPECT_FALSE(onScreen("ShopPanel"));
        EXPECT_EQ(stored("India"), 1);
        EXPECT_EQ(stored("Cap"), 1);
        EXPECT_EQ(game::CoinBalance::read(), coins - 500 - 500);

        // The fight, won by kicks.
        const int bet = stored(StoredKeys::Bet);
        const int stake = game::CoinBalance::read();
        click("PlayButton");
        waitFor("Gameplayfighting", 3.0);
        closeAdvert();
        skip(1.0);
        keep("arena");
        bool kicking = false;
        for (int i = 0; i < 90 * 20 && scene() == "Gameplayfighting"; ++i) {
            pushKey(kicking ? SDL_KEYUP : SDL_KEYDOWN, SDLK_k);
            kicking = !kicking;
            if (i == 60) keep("fight");
            shoot();
            session->runFrames(2);
        }
        if (kicking) pushKey(SDL_KEYUP, SDLK_k);
        levelEnd(6.0, "level-3-won");
        EXPECT_EQ(text("GameOverHeading"), game::GameOverScript::wonHeading(3));
        EXPECT_EQ(stored(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
        EXPECT_EQ(stored(StoredKeys::UnlockedLevels), 4);
        EXPECT_EQ(game::CoinBalance::read(), stake + bet + 500);
        EXPECT_EQ(defeated(), 1) << "the opponent fought is defeated";
        click("NextButton");
    }

    // Level 4: the farm built, another opponent, and a fight lost by doing nothing.
    void loseLevelFour() {
        using game::StoredKeys;
        waitFor("Gameplay", 4.0);
        ASSERT_NO_FATAL_FAILURE(waitUntilDrawn("BuildFarmDialogue", 4.0))
            << "level 4 opens with the farm";
        keep("build-farm");
        const int before = game::CoinBalance::read();
        click("BuildFarmButton");
        ASSERT_NO_FATAL_FAILURE(waitUntilDrawn("ObjectivePanel", 5.0));
        EXPECT_EQ(game::CoinBalance::read(), before - 500);
        click("ObjectiveOk");
        const bool reached = walkToObjective(60.0, "SpinButton");
        if (!reached) keep("level-4-lost-way");
        ASSERT_TRUE(reached) << "no opponent's marker was reached";
        click("SpinButton");
        for (int i = 0; i < 30 * 60 && scene() != "PlayerSelection"; ++i) world().step();
        ASSERT_EQ(scene(), "PlayerSelection");
        closeAdvert();
        click("FlagIndian");  // owned: chosen at once
        EXPECT_FALSE(onScreen("BuyDialogue"));
        click("PlayButton");
        waitFor("Gameplayfighting", 3.0);
        closeAdvert();
        keep("arena-level-4");
        // Hands off: the enemy comes and kicks until the rooster is beaten; a revive
        // offered is declined.
        for (int i = 0; i < 120 * 10 && scene() == "Gameplayfighting"; ++i) {
            if (onScreen("ReviveGiveUp")) {
                keep("revive-offer");
                click("ReviveGiveUp");
            }
            shoot();
            session->runFrames(5);
        }
        levelEnd(4.0, "fight-lost");
        EXPECT_EQ(text("GameOverHeading"), game::GameOverScript::FightLostHeading);
        expectDrawn("LevelFailPanel");
        EXPECT_EQ(stored(StoredKeys::TimesUp), StoredKeys::LevelLost);
        EXPECT_EQ(stored(StoredKeys::UnlockedLevels), 4);
    }

    std::string text(const std::string& name) {
        return object(name).getComponent<platform::Text>()->text();
    }
    // Opponents whose challenge reads as defeated.
    static int defeated() {
        int n = 0;
        for (const game::Country& c : game::CountryTable::rows())
            n += platform::Prefs::getInt(c.opponentKey) == 1;
        return n;
    }
    static int stored(std::string_view key) { return platform::Prefs::getInt(std::string(key)); }
};

}  // namespace

TEST_F(RoosterPlayerBotTest, PlaysTheGameThroughFromAFreshStore) {
    ASSERT_NO_FATAL_FAILURE(newGame());
    ASSERT_NO_FATAL_FAILURE(loseLevelOneOnTheClock());
    ASSERT_NO_FATAL_FAILURE(winLevelOne());
    ASSERT_NO_FATAL_FAILURE(winLevelTwo());
    ASSERT_NO_FATAL_FAILURE(winLevelThree());
    ASSERT_NO_FATAL_FAILURE(loseLevelFour());
}
