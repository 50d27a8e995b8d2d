// The first two levels played in a window: the menus and the adverts by clicks on their
// buttons, the walk and the car by the keyboard, through the window's events into the
// engine's input. Level 1 is walked to its money box; at level 2 the contacts with the dealer
// and the destination are delivered as the physics would.
#include <string>

#include "game/state/coin_balance.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class RoosterFirstLevelTest : public RoosterWindowTest {
  protected:
    void touch(const std::string& who, const std::string& what) {
        world().deliverTriggerEnter(object(who), object(what));
    }
    int coins() const { return game::CoinBalance::read(); }

    // Walks the city player into an object with W held, steering as one does on the screen:
    // a tap of Left or Right while the object lies off to that side of the way the camera
    // looks (a walk keeps the heading it began with, so each tap turns it). Two frames in
    // three are stepped without drawing; held keys stay held. True once the object was taken
    // (hidden), at most `seconds` of game time.
    bool walkInto(const std::string& name, double seconds) {
        platform::GameObject& target = object(name);
        platform::GameObject& player = object("Player");
        pushKey(SDL_KEYDOWN, SDLK_w);
        SDL_Keycode side = SDLK_UNKNOWN;
        const int steps = static_cast<int>(seconds * 20.0);
        for (int i = 0; i < steps && target.activeSelf(); ++i) {
            if (side != SDLK_UNKNOWN) {
                pushKey(SDL_KEYUP, side);
                side = SDLK_UNKNOWN;
            } else {
                const platform::Vector3 look = platform::Vector3::projectOnPlane(
                    platform::Camera::main(world())->transform().forward(),
                    platform::Vector3::up());
                const platform::Vector3 way = platform::Vector3::projectOnPlane(
                    target.transform().position() - player.transform().position(),
                    platform::Vector3::up());
                const float off =
                    platform::Vector3::signedAngle(look, way, platform::Vector3::up());
                if (off > 10.0f) side = SDLK_RIGHT;
                if (off < -10.0f) side = SDLK_LEFT;
                if (side != SDLK_UNKNOWN) pushKey(SDL_KEYDOWN, side);
            }
            shoot();
            session->runFrames(2);
        }
        if (side != SDLK_UNKNOWN) pushKey(SDL_KEYUP, side);
        pushKey(SDL_KEYUP, SDLK_w);
        shoot();
        return !target.activeSelf();
    }
    std::string text(const std::string& name) {
        return object(name).getComponent<platform::Text>()->text();
    }
};

}  // namespace

TEST_F(RoosterFirstLevelTest, FromTheSplashThroughANewGameToTheEndOfLevelOne) {
    open("Splash");
    shoot();
    waitFor("Main", 2.5);
    click("PlayButton");
    ASSERT_TRUE(object("NewGameDialogue").activeSelf());
    click("NewGameYes");
    // A new game opens with an interstitial; it takes every press until it is closed.
    ASSERT_TRUE(advert());
    EXPECT_TRUE(closeAdvert());
    EXPECT_FALSE(advert());
    waitFor("Loading", 1.0);
    waitFor("Gameplay", 2.0);
    EXPECT_EQ(game::StaticVariables::LevelCounter, 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(advert()) << "the loading screen opens the level without an interstitial";

    ASSERT_NO_FATAL_FAILURE(waitUntilDrawn("ObjectivePanel", 4.0));  // the black cover fades
    click("ObjectiveOk");
    EXPECT_FALSE(object("ObjectivePanel").activeSelf());
    const platform::Vector3 start = object("Player").transform().position();
    ASSERT_TRUE(walkInto("CoinBox", 10.0)) << "the player never reached the money box";
    EXPECT_GT(platform::Vector3::distance(object("Player").transform().position(), start), 5.0f);
    waitFor("GameOver", 6.0);
    EXPECT_TRUE(closeAdvert()) << "the level's end opens with an interstitial";
    skip(1.0);  // the counts end
    const platform::Screenshot end = shoot();

    EXPECT_EQ(coins(), 700 + 1000);
    EXPECT_EQ(text("GameOverCoins"), "$1700");
    EXPECT_EQ(platform::Prefs::getInt(game::StoredKeys::LevelSuccess), game::StoredKeys::LevelWon);
    EXPECT_EQ(platform::Prefs::getInt(game::StoredKeys::UnlockedLevels), 2);
    EXPECT_EQ(game::StaticVariables::LevelCounter, 2);
    EXPECT_GE(colours(end), 4u);
    expectDrawn("GameOverCoins");
    expectDrawn("LevelSuccessPanel");
    EXPECT_EQ(session->status(), "frames " + std::to_string(world().time().frameCount) +
                                     "\nscene GameOver\nlevel 2\ncoins 1700\n");
}

TEST_F(RoosterFirstLevelTest, LevelTwoDrivenByTheArrowKeys) {
    platform::Prefs::setInt(game::StoredKeys::UnlockedLevels, 2);
    game::CoinBalance::write(1700);
    open("Main");
    shoot();
    click("ContinueButton");
    waitFor("Loading", 1.0);
    waitFor("Gameplay", 2.0);
    EXPECT_FALSE(advert()) << "the loading screen opens the level without an interstitial";
    ASSERT_NO_FATAL_FAILURE(waitUntilDrawn("ObjectivePanel", 4.0));
    click("ObjectiveOk");
    touch("Player", "DealerMarker");
    skip(1.2);
    shoot();
    EXPECT_EQ(coins(), 700);
    ASSERT_TRUE(object("Car").activeInHierarchy());

    // Up held for half a second drives the car forward, Right with it turns it; let go, it
    // rolls to a stop.
    const float startZ = object("Car").transform().position().z;
    pushKey(SDL_KEYDOWN, SDLK_UP);
    for (int i = 0; i < 30; ++i) shoot();
    EXPECT_GT(object("Car").transform().position().z, startZ + 0.5f);
    const float heading = object("Car").transform().eulerAngles().y;
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    for (int i = 0; i < 30; ++i) shoot();
    EXPECT_GT(object("Car").transform().eulerAngles().y, heading + 5.0f);
    pushKey(SDL_KEYUP, SDLK_RIGHT);
    pushKey(SDL_KEYUP, SDLK_UP);
    shoot();
    skip(2.0);
    const platform::Vector3 stopped = object("Car").transform().position();
    shoot();
    EXPECT_EQ(object("Car").transform().position(), stopped);
    // The car is what the camera follows now: it is in the picture.
    const platform::Screenshot withCar = shoot();
    object("Car").setActive(false);
    const platform::Screenshot withoutCar = shoot();
    object("Car").setActive(true);
    EXPECT_GT(changed(withCar, withoutCar), 200);

    touch("Car", "Destination");
    waitFor("GameOver", 3.0);
    EXPECT_TRUE(closeAdvert()) << "the level's end opens with an interstitial";
    skip(1.0);
    shoot();
    EXPECT_EQ(coins(), 700 + 1000);
    EXPECT_EQ(text("GameOverCoins"), "$1700");
    EXPECT_EQ(platform::Prefs::getInt(game::StoredKeys::UnlockedLevels), 3);
    EXPECT_EQ(game::StaticVariables::LevelCounter, 3);
}
