/*
 * Checks what the player, the car and the coin pickups do when a trigger reaches them, on a
 * cut-down city written as JSON. Each test opens that city at a chosen level, hands a trigger
 * event straight to one object without moving anything, and runs the clock past the delayed
 * results. The same marker means different things at different levels, so the level counter is set
 * before the scene is built. Outcomes are read from the objects' active flags, the coin balance
 * and the stored level result.
 */
#include "game/city/player.hpp"

#include <gtest/gtest.h>

#include "game/state/coin_balance.hpp"
#include "game/city/main_script.hpp"
#include "game/state/opponent_key.hpp"
#include "game/city/player_car.hpp"
#include "game/city/power_up_rotation.hpp"
#include "game/audio_cameras/real_camera.hpp"
#include "game/audio_cameras/smooth_follow_cs.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/car_controller.hpp"

using namespace game;
using namespace platform;

namespace {

// The parts of the city the player's reactions touch.
constexpr const char* City = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "AudioScript"}, {"type": "RealCamera"},
      {"type": "SmoothFollowCS", "enabled": false},
      {"type": "MainScript", "spinthewheel": "Wheel", "Gameplaybuttons": "Controls"}]},
  {"name": "Hero", "tag": "Player", "children": [{"name": "Body"}],
   "components": [{"type": "Player", "_counter": "EarningText"}]},
  {"name": "EarningText", "components": [{"type": "Text"},
      {"type": "Counter", "score": "EarningText"}]},
  {"name": "Wheel", "active": false}, {"name": "Controls"}, {"name": "Joystick"},
  {"name": "MoneyBox", "tag": "Particle"}, {"name": "Dollar", "tag": "Dollar"},
  {"name": "Markers", "children": [{"name": "Dealer", "tag": "Particle"}]},
  {"name": "Level2", "children": [{"name": "Walker"}, {"name": "Car", "active": false,
      "tag": "Car", "components": [{"type": "PlayerCar"},
      {"type": "CarController", "controls": "CarControls"}]}]},
  {"name": "CarControls", "children": [
      {"name": "Up", "components": [{"type": "Image", "enabled": false}]},
      {"name": "Down", "components": [{"type": "Image", "enabled": false}]},
      {"name": "Left", "components": [{"type": "Image", "enabled": false}]},
      {"name": "Right", "components": [{"type": "Image", "enabled": false}]}]},
  {"name": "Destination", "tag": "Destination"},
  {"name": "UAERooster", "children": [{"name": "Marker", "tag": "Particle"}]},
  {"name": "Coin", "components": [{"type": "PowerUpRotation"}]}
]})";

// Opening a level again rebuilds the whole scene, which brings back pickups hidden earlier; the
// stored balance carries over unless a test writes it.
class PlayerTest : public game_test::GameTest {
  protected:
    Player& open(int level) {
        StaticVariables::LevelCounter = level;
        loadScene(City, "Gameplay.json");
        world.step();
        return *world.findObjectOfType<Player>();
    }
    // Looks through all objects, nested and inactive ones included, because Wheel and Car start
    // inactive and pickups are checked after they are hidden. The first match wins, so names in
    // City have to stay unique.
    GameObject& object(const char* name) {
        for (auto* o : world.allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error(name);
    }
    // The first argument receives the event and the second is what it ran into, so swapping them
    // tests another component's reaction.
    void touch(GameObject& who, const char* what) { world.deliverTriggerEnter(who, object(what)); }
};

}  // namespace

TEST_F(PlayerTest, TheMoneyBoxPaysAndWinsLevelOneFiveSecondsLater) {
    auto& p = open(1);
    touch(p.gameObject(), "MoneyBox");
    EXPECT_FALSE(object("MoneyBox").activeSelf());
    // The pay has arrived by 4.9 seconds but the win has not; the next 0.2 seconds cross the five
    // second mark.
    world.runFor(4.9);
    EXPECT_EQ(CoinBalance::read(), 700);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), 0);
    world.runFor(0.2);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
}

TEST_F(PlayerTest, DollarsPayTenAtEveryLevel) {
    for (int level : {1, 2, 7}) {
        CoinBalance::write(0);
        auto& p = open(level);
        touch(p.gameObject(), "Dollar");
        world.runFor(1.0);
        EXPECT_EQ(CoinBalance::read(), 10) << level;
        EXPECT_FALSE(object("Dollar").activeSelf());
    }
}

TEST_F(PlayerTest, TheDealerSellsTheCarAndTheCarWinsAtItsDestination) {
    CoinBalance::write(700);
    auto& p = open(2);
    touch(p.gameObject(), "Dealer");
    // Dealer began as a child of Markers, so a null parent shows that the touch detached it.
    EXPECT_EQ(object("Dealer").transform().parent(), nullptr);
    EXPECT_TRUE(object("Car").activeSelf());
    world.runFor(1.1);
    // The car costs 1000, taken from 700; the sale does not depend on the balance covering it.
    EXPECT_EQ(CoinBalance::read(), -300);
    EXPECT_FALSE(object("Hero").activeSelf());
    // Body is a child of Hero, but activeSelf is its own flag, so it has to be switched off itself
    // and not just hidden along with its parent.
    EXPECT_FALSE(object("Body").activeSelf());
    EXPECT_FALSE(object("Joystick").activeSelf());
    EXPECT_FALSE(object("Main Camera").getComponent<RealCamera>()->enabled());
    EXPECT_TRUE(object("Main Camera").getComponent<SmoothFollowCS>()->enabled());
    EXPECT_TRUE(object("Left").getComponent<Image>()->enabled());
    // Here the car receives the trigger. Its win follows after two seconds, not the five of the
    // money box.
    touch(object("Car"), "Destination");
    EXPECT_FALSE(object("Destination").activeSelf());
    world.runFor(1.9);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), 0);
    world.runFor(0.2);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
}

TEST_F(PlayerTest, MarkersFromLevelThreeChallengeTheirOpponentAndOpenTheWheel) {
    auto& p = open(3);
    touch(p.gameObject(), "Marker");
    // The opponent's name comes from the marker's parent, since the object touched is itself
    // called Marker.
    EXPECT_EQ(p.countryname, "UAERooster");
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Challenged);
    EXPECT_TRUE(object("Wheel").activeSelf());
    EXPECT_FALSE(object("Controls").activeSelf());
    EXPECT_FALSE(object("Marker").activeSelf());
}

// The same Marker object as in the test above: at this level it leaves the wheel shut and the
// opponent open, and wins after five seconds like the money box.
TEST_F(PlayerTest, AMarkerAtLevelOneOrTwoIsTheStoryPickupNotTheWheel) {
    auto& p = open(1);
    touch(p.gameObject(), "Marker");
    EXPECT_FALSE(object("Wheel").activeSelf());
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Open);
    world.runFor(5.1);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
}

TEST_F(PlayerTest, CoinPickupsPayTwentyToThePlayerOnly) {
    auto& p = open(5);
    // The coin is the receiver, so a Dollar running into it must neither take it nor pay; the
    // final 20 is the coin's value with no 10 added.
    touch(object("Coin"), "Dollar");
    EXPECT_TRUE(object("Coin").activeSelf());
    world.deliverTriggerEnter(object("Coin"), p.gameObject());
    EXPECT_FALSE(object("Coin").activeSelf());
    world.runFor(1.0);
    EXPECT_EQ(CoinBalance::read(), 20);
}
