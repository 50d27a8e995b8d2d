// The game's screens as a player sees them, at the window's usual size: what is drawn is
// measured in the pictures (the fighters in their countries' colours, the city's buildings
// and streets, the level end's heading). With ROOSTER_PICTURES set to a folder the pictures
// are saved there (`./dev screenshots` writes the README's).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/state/coin_balance.hpp"
#include "game/arena/rooster_animation.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class RoosterPicturesTest : public RoosterWindowTest {
  protected:
    void SetUp() override {
        width = 960;
        height = 600;
        RoosterWindowTest::SetUp();
    }

    // Opens a scene as the game would after `seconds`, an interstitial closed.
    void openSettled(const std::string& name, double seconds) {
        open(name);
        skip(seconds);
        closeAdvert();
        shoot();
    }

    // The picture, saved as docs' file name when pictures are asked for.
    platform::Screenshot keep(const std::string& file) {
        const platform::Screenshot shot = shoot();
        if (const char* folder = std::getenv("ROOSTER_PICTURES")) {
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(shot.savePng((std::filesystem::path(folder) / file).string())) << file;
        }
        return shot;
    }

    // The share of the screen an object covers: pixels that change when it is hidden.
    // With a colour given, only those whose hue is that colour's (its light and shade
    // aside) count.
    double share(const platform::Screenshot& shown, const std::string& name,
                 const platform::Color* colour = nullptr) {
        platform::GameObject& o = object(name);
        o.setActive(false);
        const platform::Screenshot without = shoot();
        o.setActive(true);
        int count = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const platform::Color p = shown.pixel(x, y);
                const platform::Color q = without.pixel(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 0.06f)
                    continue;
                if (!colour || sameHue(p, *colour)) ++count;
            }
        return static_cast<double>(count) / (shown.width * shown.height);
    }

    static bool sameHue(const platform::Color& p, const platform::Color& c) {
        const float ps = p.r + p.g + p.b;
        const float cs = c.r + c.g + c.b;
        if (ps < 0.15f) return false;
        const float dr = p.r / ps - c.r / cs;
        const float dg = p.g / ps - c.g / cs;
        const float db = p.b / ps - c.b / cs;
        return std::sqrt(dr * dr + dg * dg + db * db) < 0.1f;
    }
};

}  // namespace

TEST_F(RoosterPicturesTest, TheCityOnFootWithItsBuildingsAndStreets) {
    platform::Prefs::setInt(game::StoredKeys::UnlockedLevels, 1);
    openSettled("Gameplay", 2.6);
    click("ObjectiveOk");
    pushKey(SDL_KEYDOWN, SDLK_UP);
    for (int i = 0; i < 40; ++i) shoot();
    pushKey(SDL_KEYUP, SDLK_UP);
    skip(0.5);
    const platform::Screenshot city = keep("rooster-city.png");
    EXPECT_GT(share(city, "CitySceneryModel"), 0.25) << "the buildings and streets";
    EXPECT_GT(share(city, "Streets"), 0.03) << "the road";
    EXPECT_GT(share(city, "Player"), 0.01) << "the player";
}

TEST_F(RoosterPicturesTest, TheCarAndThePrizeWheel) {
    platform::Prefs::setInt(game::StoredKeys::UnlockedLevels, 2);
    game::CoinBalance::write(1700);
    game::StaticVariables::LevelCounter = 2;
    openSettled("Gameplay", 2.6);
    click("ObjectiveOk");
    world().deliverTriggerEnter(object("Player"), object("DealerMarker"));
    skip(1.2);
    pushKey(SDL_KEYDOWN, SDLK_UP);
    for (int i = 0; i < 30; ++i) shoot();
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    for (int i = 0; i < 10; ++i) shoot();
    const platform::Screenshot car = keep("rooster-car.png");
    pushKey(SDL_KEYUP, SDLK_RIGHT);
    pushKey(SDL_KEYUP, SDLK_UP);
    EXPECT_GT(share(car, "Car"), 0.03) << "the car";

    game::StaticVariables::LevelCounter = 3;
    openSettled("Gameplay", 2.6);
    click("ObjectiveOk");
    world().deliverTriggerEnter(object("Player"), object("Opponents/UAERooster/Marker"));
    click("SpinButton");
    skip(1.5);
    const platform::Screenshot wheel = keep("rooster-wheel.png");
    EXPECT_GT(share(wheel, "Wheel"), 0.05) << "the wheel";
}

TEST_F(RoosterPicturesTest, TheChosenRoosterWearsWhatWasBought) {
    game::CoinBalance::write(9000);
    platform::Prefs::setInt("India", 1);
    openSettled("PlayerSelection", 0.2);
    click("FlagIndian");
    click("ShopButton");
    click("BuyHelmetwithhairs");
    click("ShopButton");
    click("BuyMughalshoes");
    skip(1.0);
    const platform::Screenshot chosen = keep("rooster-selection.png");
    const platform::Color india{1.0f, 0.6f, 0.2f, 1.0f};
    EXPECT_GT(share(chosen, "ShowRooster", &india), 0.02) << "the rooster in India's colour";
    EXPECT_GT(share(chosen, "helmetwithhairs"), 0.002) << "the bought helmet";
}

TEST_F(RoosterPicturesTest, TheFightersFillTheArenaInTheirCountriesColours) {
    platform::Prefs::setString("BrazilRooster", "BrazilRooster");
    platform::Prefs::setInt(game::StoredKeys::Bet, 300);
    game::CoinBalance::write(2400);
    platform::Prefs::setInt("Cap", 1);
    platform::Prefs::setInt("Jewellery", 1);
    game::StaticVariables::selectedRooster = 2;  // India
    game::StaticVariables::LevelCounter = 4;
    openSettled("Gameplayfighting", 0.5);
    // The keys press the arena's controls: K kicks, and the rooster is seen kicking.
    auto* moves = object("PlayerRooster").getComponent<game::RoosterAnimation>();
    ASSERT_NE(moves, nullptr);
    pushKey(SDL_KEYDOWN, SDLK_k);
    for (int i = 0; i < 8; ++i) shoot();
    pushKey(SDL_KEYUP, SDLK_k);
    EXPECT_EQ(moves->motion(), game::RoosterAnimation::Motion::Kick);
    const platform::Screenshot fight = keep("rooster-arena.png");
    const platform::Color india{1.0f, 0.6f, 0.2f, 1.0f};
    const platform::Color brazil{1.0f, 0.87f, 0.0f, 1.0f};
    // Each fighter covers a good share of the screen, much of it in its country's colour (the
    // camera frames the whole fenced ring, so neither fills as much as a close-up would; the
    // share counts its health bar too, a little lower under the banner).
    EXPECT_GT(share(fight, "PlayerRooster"), 0.045) << "the player's rooster";
    EXPECT_GT(share(fight, "EnemyRooster"), 0.045) << "the Brazilian rooster";
    EXPECT_GT(share(fight, "PlayerRooster", &india), 0.006) << "the player's rooster, in India's";
    EXPECT_GT(share(fight, "EnemyRooster", &brazil), 0.006) << "the Brazilian rooster, in Brazil's";
    EXPECT_GT(share(fight, "cap"), 0.001) << "the cap";
    for (int i = 0; i < 30; ++i) shoot();
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    for (int i = 0; i < 20; ++i) shoot();
    pushKey(SDL_KEYUP, SDLK_SPACE);
    EXPECT_EQ(moves->motion(), game::RoosterAnimation::Motion::Jump) << "space jumps";
}

TEST_F(RoosterPicturesTest, TheLevelEndWithItsHeadingRewardAndStars) {
    platform::Prefs::setInt(game::StoredKeys::LevelSuccess, game::StoredKeys::LevelWon);
    platform::Prefs::setInt(game::StoredKeys::Bet, 200);
    game::StaticVariables::LevelCounter = 3;
    openSettled("GameOver", 3.6);
    const platform::Screenshot end = keep("rooster-level-end.png");
    EXPECT_EQ(object("GameOverHeading").getComponent<platform::Text>()->text(), "Level 3 won!");
    EXPECT_GT(share(end, "GameOverHeading"), 0.001) << "the heading";
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_GT(share(end, star), 0.003) << star;
}
