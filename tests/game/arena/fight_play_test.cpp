// Fights in the shipped arena played only through the keys: the enemy chases and pecks, a
// kick that reaches lands, a player who does nothing loses, and both fighters stay in the
// ring, in view and out of each other's bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/adverts/ad_manager.hpp"
#include "game/arena/fight_damage.hpp"
#include "game/arena/rooster_animation.hpp"
#include "game/game_test.hpp"
#include "game/state/coin_balance.hpp"
#include "game/state/opponent_key.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/city/timer.hpp"
#include "platform/ads/secondary_ad_network.hpp"
#include "platform/ads/video_ad_network.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/render/model_pose.hpp"
#include "platform/ui/button.hpp"

using namespace game;
using namespace platform;

namespace {

constexpr float kReach = 2.3f;  // the enemy attacks within this distance

class FightPlayTest : public game_test::GameTest {
  protected:
    // The arena against the UAE rooster at a level, with a balance too small for a revive.
    void open(int level) {
        StaticVariables::LevelCounter = level;
        Prefs::setString("UAERooster", "UAERooster");
        CoinBalance::write(0);
        frames = 0;
        closest = 1e9f;
        ASSERT_TRUE(world.sceneManager().loadScene("Gameplayfighting"));
        world.step();
        world.service<InputSystem>().setProvider(input);
        player = world.find("PlayerRooster");
        enemy = world.find("EnemyRooster");
        ASSERT_TRUE(player && enemy);
        ASSERT_TRUE(AdManager::instance);
        auto* video = AdManager::instance->videoNetwork();
        video->placements.clear();
        video->setReady(AdManager::RewardedPlacement, false);
        auto* secondary = AdManager::instance->secondaryNetwork();
        secondary->rewardedVideoFills = false;
        secondary->setRewardedVideoReady(ads::SecondaryAdNetwork::DefaultLocation, false);
    }
    std::string scene() { return world.sceneManager().activeScene().name; }
    bool fighting() { return scene() == "Gameplayfighting"; }
    float gap() { return enemy->transform().position().x - player->transform().position().x; }
    float distance() {
        return Vector3::distance(enemy->transform().position(), player->transform().position());
    }

    // One frame, checking what must hold on every frame of a fight.
    void step() {
        world.step();
        if (!fighting() || !player || !enemy) return;
        ++frames;
        for (GameObject* fighter : {player.get(), enemy.get()}) {
            const Vector3 p = fighter->transform().position();
            ASSERT_LE(std::abs(p.x), 4.5f) << fighter->name() << " left the ring at frame " << frames;
            ASSERT_LE(std::abs(p.z), 0.7f) << fighter->name() << " left the fight line";
            ASSERT_LT(std::abs(p.y), 0.05f) << fighter->name() << " left the floor";
            expectInView(*fighter);
        }
        // The bodies, drawn 2.2 long and solid boxes as long, touch at 2.2 between their
        // middles; a rooster running in at the walking enemy may sink a step's way (a seventh
        // of a body) before the contact pushes back.
        ASSERT_GT(gap(), 1.9f) << "the fighters passed into each other at frame " << frames;
        closest = std::min(closest, distance());
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && fighting(); ++i) {
            step();
            if (HasFatalFailure()) return;
        }
    }

    // The whole drawn rooster, feet to comb and beak to tail, on screens of 16:10 and 4:3.
    void expectInView(const GameObject& fighter) {
        const Camera* camera = world.find("Main Camera")->getComponent<Camera>();
        ASSERT_NE(camera, nullptr);
        const Vector3 at = fighter.transform().position();
        for (const Vector2 screen : {Vector2{960, 600}, Vector2{800, 600}})
            for (const Vector3 corner : {Vector3{-1.35f, 0, 0}, Vector3{1.35f, 0, 0},
                                         Vector3{-1.35f, 2.4f, 0}, Vector3{1.35f, 2.4f, 0}}) {
                const auto p = CameraProjection::worldToScreen(*camera, at + corner, screen);
                ASSERT_TRUE(p.has_value());
                ASSERT_TRUE(p->x >= 0 && p->x <= screen.x && p->y >= 0 && p->y <= screen.y)
                    << fighter.name() << " out of view on " << screen.x << "x" << screen.y
                    << " at x " << at.x;
            }
    }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    Ref<GameObject> player, enemy;
    int frames = 0;
    float closest = 1e9f;
};

}  // namespace

// Left alone, the enemy walks up, stands before the rooster and pecks until it is beaten:
// with no revive to be had, the fight is lost.
TEST_F(FightPlayTest, APlayerWhoDoesNothingIsBeatenAndLoses) {
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        open(level);
        run(60.0);
        if (HasFatalFailure()) return;
        EXPECT_LE(closest, kReach) << "the enemy never came close enough to attack";
        EXPECT_EQ(scene(), "GameOver");
        EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), StoredKeys::LevelLost);
        EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Withdrawn);
        world.step();
    }
}

// A video that is ready while its cool-down still runs cannot be watched: without the coins
// for a revive the fight is lost, rather than frozen under an offer with no usable button.
TEST_F(FightPlayTest, AVideoNotYetWatchableLeavesNoOfferToAPlayerWithoutCoins) {
    open(3);
    AdManager::instance->videoNetwork()->setReady(AdManager::RewardedPlacement, true);
    Timer::Totaltime = 120.0f;
    run(30.0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(scene(), "GameOver");
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), StoredKeys::LevelLost);
}

// Offered a revive for coins, the player may decline it: the fight is lost, the coins kept.
TEST_F(FightPlayTest, TheReviveOfferCanBeDeclined) {
    open(3);
    CoinBalance::write(500);
    for (int i = 0; i < 60 * 30 && !world.find("SpecialOffer"); ++i) step();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(world.find("SpecialOffer")) << "the offer never opened";
    EXPECT_EQ(world.time().timeScale, 0.0f);
    ASSERT_TRUE(world.find("ReviveGiveUp")->getComponent<Button>()->click());
    world.step();
    world.step();
    EXPECT_EQ(scene(), "GameOver");
    EXPECT_EQ(Prefs::getInt(StoredKeys::TimesUp), StoredKeys::LevelLost);
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Withdrawn);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(CoinBalance::read(), 500);
}

// From level 18 up the enemy's pecks take level 17's share.
TEST_F(FightPlayTest, AtLevelEighteenThePecksStillHurt) {
    open(18);
    run(12.0);
    ASSERT_FALSE(HasFatalFailure());
    const float health = FightDamage::health(*player);
    EXPECT_LT(health, 1.0f);
    const float pecks = (1.0f - health) / FightDamage::playerDamage(17);
    EXPECT_NEAR(pecks, std::round(pecks), 0.01f);
}

// Walking at the enemy and kicking whenever it is in reach wins: every kick that reaches it
// lands, it recoils and comes back, and at level 3 ten kicks beat it.
TEST_F(FightPlayTest, KicksThatReachTheEnemyLandAndWinTheFight) {
    open(3);
    int kicks = 0, landed = 0, missedInReach = 0;
    float before = 1.0f;
    int sinceKick = 1000;
    bool judging = false, inReach = false;
    for (int frame = 0; frame < 60 * 40 && fighting(); ++frame) {
        const float d = gap();
        if (d > kReach && sinceKick > 40) {
            input->setAxis("Horizontal", 1.0f);
        } else {
            input->setAxis("Horizontal", 0.0f);
            if (sinceKick > 40 && FightDamage::health(*enemy) > 0.0f) {
                input->pressKey(KeyCode::K);
                ++kicks;
                sinceKick = 0;
                before = FightDamage::health(*enemy);
                judging = true;
                inReach = d <= kReach;
            }
        }
        step();
        ASSERT_FALSE(HasFatalFailure());
        if (sinceKick == 0) input->releaseKey(KeyCode::K);
        ++sinceKick;
        if (judging && sinceKick == 36) {
            judging = false;
            if (FightDamage::health(*enemy) < before)
                ++landed;
            else if (inReach)
                ++missedInReach;
        }
    }
    EXPECT_EQ(missedInReach, 0) << "kicks within reach that did not land, of " << kicks;
    EXPECT_GE(landed, 10);
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Defeated);
    EXPECT_EQ(scene(), "GameOver");
}

// Walking into the enemy stops at its body, and so does the fence at the ring's edge.
TEST_F(FightPlayTest, TheRoosterStopsAtTheEnemysBodyAndAtTheFence) {
    open(3);
    input->setAxis("Horizontal", 1.0f);
    run(3.0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(gap(), 2.3f);
    input->setAxis("Horizontal", -1.0f);
    run(3.0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(player->transform().position().x, -3.0f);
}

// Left Control held, the rooster is drawn crouching: its body lower than standing.
TEST_F(FightPlayTest, ControlCrouchesTheDrawnRooster) {
    open(3);
    auto* animation = player->getComponent<RoosterAnimation>();
    auto* pose = player->getComponent<ModelPose>();
    ASSERT_TRUE(animation && pose);
    run(0.5);
    EXPECT_NE(animation->motion(), RoosterAnimation::Motion::Crouch);
    input->pressKey(KeyCode::LeftControl);
    run(0.5);
    EXPECT_EQ(animation->motion(), RoosterAnimation::Motion::Crouch);
}
