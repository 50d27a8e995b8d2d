/*
 * Drives PlayerMovement with scripted axes and simulated time, then checks where the player ends
 * up and which way it faces. The fixture builds a small world of ground boxes, a tagged camera and
 * a kinematic player; a test sets the axes, lets the world run and compares the distance covered
 * with speed times seconds. Axis values stay in the shared scripted input until they are set
 * again, so a walk carries on over several runs. The last tests load a JSON scene and the Gameplay
 * scene instead, where settings, controls, trigger and win come together.
 */
#include "game/city/player_movement.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "game/state/coin_balance.hpp"
#include "game/city/player.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"

using namespace game;
using namespace platform;

namespace {

// A player on a 40 m square of ground, seen by a still camera that looks along +z.
class PlayerMovementTest : public game_test::GameTest {
  protected:
    // The member initialisers below run before this body, in declaration order, so input, camera
    // and player already exist here. The provider is shared: axis values set later through input
    // reach the InputSystem. Streets is 1 m thick and centred at y = -0.5, which puts its top at y
    // = 0 and its edges 20 m from the origin.
    PlayerMovementTest() {
        world.service<InputSystem>().setProvider(input);
        camera.setTag("MainCamera");
        camera.addComponent<Camera>();
        camera.transform().setPosition({0, 8, -10});
        camera.transform().lookAt({0, 0, 0});
        ground("Streets", {0, -0.5f, 0}, {40, 1, 40});
        auto& body = player.addComponent<Rigidbody>();
        body.setIsKinematic(true);
        body.setUseGravity(false);
        player.addComponent<CapsuleCollider>().setIsTrigger(true);
        movement = &player.addComponent<PlayerMovement>();
    }

    // The surface to stand on lies at centre.y plus half of size.y: a box centred at 0.15 and 0.3
    // high is stood on at y = 0.3.
    GameObject& ground(const char* name, const Vector3& centre, const Vector3& size) {
        auto& o = world.createGameObject(name);
        o.setLayer("Ground");
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    void axes(float horizontal, float vertical) {
        input->setAxis("Horizontal", horizontal);
        input->setAxis("Vertical", vertical);
    }
    Vector3 position() const { return player.transform().position(); }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    GameObject& camera = world.createGameObject("Main Camera");
    GameObject& player = world.createGameObject("Player");
    PlayerMovement* movement = nullptr;
};

}  // namespace

TEST_F(PlayerMovementTest, WalksByTheAxesRelativeToTheCameraAndFacesWhereItWalks) {
    struct Case {
        float cameraYaw;  // degrees about the vertical
        float horizontal, vertical;
        Vector3 expected;  // direction on the ground
    };
    // The square root of one half, the size of both parts of a unit vector along a diagonal.
    const float d = 0.70710678f;
    // At yaw 90 the camera looks along +x, so its left is +z; at yaw 180 its right is -x.
    const Case cases[] = {
        {0, 0, 1, {0, 0, 1}},  {0, 1, 0, {1, 0, 0}},   {0, -1, -1, {-d, 0, -d}},
        {90, 0, 1, {1, 0, 0}}, {90, -1, 0, {0, 0, 1}}, {180, 0.5f, 0, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera yaw " << c.cameraYaw << ", axes " << c.horizontal
                                        << " " << c.vertical);
        // The camera stays pitched down by 30 degrees in each case, so the walk has to take its
        // direction from the yaw alone and remain level.
        camera.transform().setEulerAngles({30, c.cameraYaw, 0});
        // The player is shared by the cases, so it goes back to the origin; otherwise its position
        // would not equal the distance walked in this case.
        player.transform().setPosition({0, 0, 0});
        player.transform().setRotation(Quaternion::identity());
        axes(c.horizontal, c.vertical);
        world.runFor(1.0);
        const Vector3 moved = position();
        // The larger axis sets the pace. For (-1, -1) it is 1, so a diagonal is no faster than a
        // straight walk, while a lone 0.5 gives half speed.
        const float full = std::max(std::abs(c.horizontal), std::abs(c.vertical)) > 0.9f ? 1 : 0.5f;
        EXPECT_NEAR(moved.magnitude(), movement->speed * full, movement->speed * 0.05f);
        EXPECT_TRUE(Vector3::approximately(moved.normalized(), c.expected, 1e-3f))
            << moved.toString();
        EXPECT_EQ(moved.y, 0.0f) << "the feet stay on the ground";
        EXPECT_TRUE(Vector3::approximately(player.transform().forward(), c.expected, 1e-3f))
            << player.transform().forward().toString();
        axes(0, 0);
        world.runFor(0.2);
        EXPECT_TRUE(Vector3::approximately(position(), moved, 1e-3f)) << "no input, no walk";
    }
}

TEST_F(PlayerMovementTest, AWalkKeepsTheCamerasHeadingUntilItsInputChanges) {
    axes(0, 1);
    world.runFor(0.5);
    // The camera turns (as the city's does after the player): the walk goes on straight.
    camera.transform().setEulerAngles({30, 90, 0});
    const Vector3 turned = position();
    world.runFor(0.5);
    EXPECT_TRUE(
        Vector3::approximately((position() - turned).normalized(), Vector3::forward(), 1e-3f));
    // New input takes the camera's heading as it is now.
    axes(1, 1);
    // Going through (1, 1) makes the return to (0, 1) a change of input. Setting (0, 1) again
    // directly would leave the axes as they were, and the walk would keep its old +z heading.
    world.runFor(0.2);
    axes(0, 1);
    const Vector3 changed = position();
    world.runFor(0.5);
    EXPECT_TRUE(
        Vector3::approximately((position() - changed).normalized(), Vector3::right(), 1e-3f));
    EXPECT_TRUE(Vector3::approximately(movement->cameraHeading(), Vector3::right(), 1e-5f));
}

// At 90 degrees a second the half turn takes two seconds: one second leaves the player side-on,
// and 2.5 seconds in all leave time to spare.
TEST_F(PlayerMovementTest, TurnsAtItsTurnRate) {
    movement->turnSpeed = 90.0f;
    axes(0, -1);   // straight back: half a turn
    world.step();  // the first frame's physics step
    world.runFor(1.0);
    // A second of steps turns 90 degrees, not the whole way.
    EXPECT_NEAR(Vector3::angle(player.transform().forward(), Vector3::forward()), 90.0f, 3.0f);
    world.runFor(1.5);
    EXPECT_NEAR(Vector3::angle(player.transform().forward(), Vector3::back()), 0.0f, 0.5f);
}

// The axes stay at (1, 1) throughout, so each halt comes from the pause, the inactive player or
// the hidden controls, and each restart needs no new input.
TEST_F(PlayerMovementTest, StandsStillWhilePausedOrHidden) {
    axes(1, 1);
    world.time().timeScale = 0.0f;
    world.runFrames(60);
    EXPECT_EQ(position(), Vector3::zero());
    EXPECT_EQ(player.transform().rotation(), Quaternion::identity());

    world.time().timeScale = 1.0f;
    player.setActive(false);  // in the car
    world.runFor(1.0);
    EXPECT_EQ(position(), Vector3::zero());
    player.setActive(true);
    world.runFor(0.5);
    EXPECT_GT(position().magnitude(), 1.0f);

    // The on-screen play controls hidden behind a panel.
    auto& controls = world.createGameObject("Gameplaybuttons");
    movement->controls = controls;
    controls.setActive(false);
    const Vector3 before = position();
    world.runFor(1.0);
    EXPECT_EQ(position(), before);
    controls.setActive(true);
    world.runFor(0.5);
    EXPECT_GT(Vector3::distance(position(), before), 1.0f);
}

TEST_F(PlayerMovementTest, StaysOnTheGroundItsStepsAndWithinItsEdge) {
    // A kerb it steps onto, a wall it does not climb.
    ground("Kerb", {0, 0.15f, 6}, {40, 0.3f, 4});
    // The wall's near face is at x = -9.5 and its top at y = 2, so passing through it shows in x
    // and climbing it shows in y.
    ground("Wall", {-10, 1, 0}, {1, 2, 40});
    axes(0, 1);
    world.runFor(1.0);  // 6 m: onto the kerb (from z = 4 to 8)
    EXPECT_NEAR(position().y, 0.3f, 1e-4f);
    world.runFor(1.0);
    EXPECT_NEAR(position().y, 0.0f, 1e-4f) << "down off the kerb";
    // Six seconds at 6 m/s would reach z = 36, well past the end of the ground at z = 20.
    world.runFor(4.0);
    EXPECT_LE(position().z, 20.0f) << "walked past the city's edge";
    EXPECT_GT(position().z, 19.0f);

    player.transform().setPosition({0, 0, 0});
    axes(-1, 0);
    // 24 m of walking for a wall less than 10 m away. The path along z = 0 also misses the kerb,
    // which begins at z = 4.
    world.runFor(4.0);
    EXPECT_GT(position().x, -9.6f) << "walked through the wall";
    EXPECT_NEAR(position().y, 0.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, ItsSettingsAndTheCityPlayersComeFromTheScene) {
    loadScene(R"({"objects": [{"name": "Walker", "components": [
        {"type": "PlayerMovement", "speed": 3.5, "turnSpeed": 120, "groundLayer": "Floor"}]}]})");
    auto* walker = world.find("Walker")->getComponent<PlayerMovement>();
    EXPECT_EQ(walker->speed, 3.5f);
    EXPECT_EQ(walker->turnSpeed, 120.0f);
    EXPECT_EQ(walker->groundLayer, "Floor");

    ASSERT_TRUE(world.sceneManager().loadScene("Gameplay"));
    world.step();
    auto* city = world.findWithTag("Player")->getComponent<PlayerMovement>();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->speed, 6.0f);
    EXPECT_EQ(city->groundLayer, "Ground");
    ASSERT_NE(city->controls.get(), nullptr);
    EXPECT_EQ(city->controls->name(), "Gameplaybuttons");
}

// The real city at level 1: walked into, the money box pays through the physics' trigger and
// the level is won five seconds later.
TEST_F(PlayerMovementTest, WalkingIntoTheMoneyBoxWinsLevelOne) {
    // The level and the empty balance are set before the scene loads, so its components wake up to
    // them and the final balance is the box's pay alone.
    StaticVariables::LevelCounter = 1;
    CoinBalance::write(0);
    ASSERT_TRUE(world.sceneManager().loadScene("Gameplay"));
    world.runFrames(2);
    GameObject& city = *world.findWithTag("Player");
    const Vector3 box = world.find("CoinBox")->transform().position();
    // Eight metres short of the box, facing it; the camera settles behind.
    city.transform().setPosition({box.x, 0, box.z - 8});
    city.transform().setRotation(Quaternion::identity());
    // The walk follows the camera's heading, so the camera must be behind the player before
    // forward on the axis leads to the box.
    world.runFor(3.0);
    ASSERT_TRUE(world.find("CoinBox")->activeSelf());
    axes(0, 1);
    world.runFor(0.5);
    EXPECT_LT(Vector3::distance(city.transform().position(), {box.x, 0, box.z - 8}), 0.01f)
        << "walked with the objective panel up";

    // The axis is still held forward, so closing the panel is enough to start the walk.
    ASSERT_TRUE(world.find("ObjectiveOk")->getComponent<Button>()->click());
    // Two seconds cover about 12 m: the box, 8 m off, is taken on the way and the player stops
    // some 4 m past it.
    world.runFor(2.0);
    axes(0, 0);
    world.step();
    EXPECT_EQ(world.find("CoinBox"), nullptr) << "the box is taken (hidden)";
    EXPECT_LT(Vector3::distance(city.transform().position(), box), 6.0f);
    world.runFor(2.5);  // the counter runs up
    EXPECT_EQ(CoinBalance::read(), Player::MoneyBox);
    ASSERT_EQ(world.sceneManager().activeScene().name, "Gameplay");
    // The box was touched less than two seconds into the walk, so the first 2.5 seconds of waiting
    // end before the five second mark and these two pass it.
    world.runFor(2.0);
    EXPECT_EQ(world.sceneManager().activeScene().name, "GameOver");
    EXPECT_EQ(Prefs::getInt(StoredKeys::LevelSuccess), StoredKeys::LevelWon);
}
