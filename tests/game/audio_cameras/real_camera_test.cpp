/*
 * Checks the camera that follows the player: where it wants to be, how it eases there, how input
 * changes its distance, and how a wall in the way pulls it closer. The fixture places a player and
 * a camera, and its own formula for the wanted position is what the tests compare against. Each
 * frame turns the player's pose and the current distance into a wanted position, moves the camera
 * part of the way there, and aims it at the player. The expected values rest on frames of a
 * sixtieth of a second.
 */
#include "game/audio_cameras/real_camera.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "game/game_test.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/box_collider.hpp"

using namespace game;
using namespace platform;

namespace {

class RealCameraTest : public game_test::GameTest {
  protected:
    RealCameraTest() {
        world.service<InputSystem>().setProvider(input);
        player.transform().setPosition({3, 0, 4});
        player.transform().setEulerAngles({0, 90, 0});
        camera.transform().setPosition({3, 10, -10});
        orbit = &camera.addComponent<RealCamera>();
        orbit->target = &player;
        wallLayer = Layers::define("Walls");
        // The mask has one bit for each layer that blocks the view, so at first only walls do.
        orbit->CamOcclusion = 1 << wallLayer;
    }

    // Where the camera wants to be for the player's pose and a distance.
    Vector3 wanted(float distance) const {
        // The 2 units added here are taken off again in the return, so the result is the player's
        // position less v times the distance. As v is a turned (1, 1, 1) of length 1.73, a
        // distance of 1.5 puts the camera about 2.6 units away.
        const Vector3 p = player.transform().position() + Vector3(0, 2, 0);
        const float yaw = player.transform().eulerAngles().y - 45.0f;
        const Vector3 v = Quaternion::euler(55.0f, yaw, 0.0f) * Vector3::one();
        return p + Vector3(0, -2, 0) - v * distance;
    }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    GameObject& player = world.createGameObject("Player");
    GameObject& camera = world.createGameObject("Main Camera");
    RealCamera* orbit = nullptr;
    int wallLayer = -1;
};

}  // namespace

TEST_F(RealCameraTest, LooksAtThePlayerFromBehindAndAboveMovingThereSmoothly) {
    EXPECT_EQ(orbit->rotateAround, 70.0f);
    const Vector3 from = camera.transform().position();
    world.step();
    // The angle is not eased: one frame takes it from 70 straight to the player's yaw less 45,
    // here 90 - 45 = 45.
    EXPECT_NEAR(orbit->rotateAround, 45.0f, 1e-3f);
    EXPECT_TRUE(Vector3::approximately(orbit->camPosition, wanted(1.5f), 1e-4f));
    EXPECT_EQ(orbit->camMask, orbit->camPosition);
    // The position is eased, covering 4/60, about 7 percent, of the remaining way in one frame.
    // After 5 seconds practically nothing of it is left.
    const Vector3 expected = Vector3::lerp(from, wanted(1.5f), 4.0f / 60.0f);
    EXPECT_TRUE(Vector3::approximately(camera.transform().position(), expected, 1e-4f))
        << camera.transform().position().toString();
    EXPECT_TRUE(Vector3::approximately(
        camera.transform().forward(),
        (player.transform().position() - camera.transform().position()).normalized(), 1e-4f));
    EXPECT_EQ(orbit->DistanceAway, 1.5f);

    world.runFor(5.0);
    EXPECT_TRUE(Vector3::approximately(camera.transform().position(), wanted(1.5f), 1e-3f));
    // Turning the player turns the camera with it.
    player.transform().setEulerAngles({0, 180, 0});
    world.step();
    EXPECT_NEAR(orbit->rotateAround, 135.0f, 1e-3f);
}

TEST_F(RealCameraTest, ForwardAndBackwardInputPushTheDistanceToItsBounds) {
    input->setAxis("Vertical", 1.0f);
    world.step();
    EXPECT_EQ(orbit->VerticalAxis, 1.0f);
    // The axis value is added whole in a frame, not scaled by time: 1.5 + 1 = 2.5, held to the
    // upper bound of 2.
    EXPECT_EQ(orbit->DistanceAway, 2.0f);
    // This frame was placed with the distance it started with; the next uses the new one.
    EXPECT_TRUE(Vector3::approximately(orbit->camPosition, wanted(1.5f), 1e-4f));
    world.step();
    EXPECT_EQ(orbit->DistanceAway, 2.0f);
    EXPECT_TRUE(Vector3::approximately(orbit->camPosition, wanted(2.0f), 1e-4f));
    input->setAxis("Vertical", -0.25f);
    world.step();
    // From the bound, 2 - 0.25 = 1.75. The next push gives 0.75, which is held to the lower bound
    // of 1.
    EXPECT_EQ(orbit->DistanceAway, 1.75f);
    input->setAxis("Vertical", -1.0f);
    world.runFrames(3);
    EXPECT_EQ(orbit->DistanceAway, 1.0f);
}

TEST_F(RealCameraTest, AWallInTheWayPullsTheCameraHalfAUnitInFrontOfItKeepingItsHeight) {
    const Vector3 p = player.transform().position() + Vector3(0, 2, 0);
    const Vector3 behind = wanted(1.5f);
    Vector3 across = behind - p;
    // Height is dropped so that the wall stands upright and square to the player's horizontal
    // direction to the camera. The pull away from it then runs along d alone, and x and z can be
    // worked out exactly.
    across.y = 0;
    const Vector3 d = across.normalized();
    const Vector3 mid = (p + behind) * 0.5f;

    auto& wall = world.createGameObject("Wall");
    wall.setLayer(wallLayer);
    wall.transform().setPosition(mid);
    wall.transform().setRotation(Quaternion::lookRotation(d));
    wall.addComponent<BoxCollider>().setSize({10, 10, 0.1f});

    world.step();
    // The box is 0.1 thick, so its near side lies 0.05 before its middle. The camera is expected
    // another 0.5 closer to the player.
    const Vector3 face = mid - d * 0.05f;  // the side facing the player
    EXPECT_NEAR(orbit->camPosition.y, behind.y, 1e-4f);
    EXPECT_NEAR(orbit->camPosition.x, face.x - d.x * 0.5f, 1e-3f);
    EXPECT_NEAR(orbit->camPosition.z, face.z - d.z * 0.5f, 1e-3f);
    // The mask position keeps the place the camera would have had with no wall.
    EXPECT_TRUE(Vector3::approximately(orbit->camMask, behind, 1e-4f));

    // A wall on a layer that does not block the view is looked through.
    wall.setLayer(0);
    world.step();
    EXPECT_TRUE(Vector3::approximately(orbit->camPosition, behind, 1e-4f));
}

TEST_F(RealCameraTest, TheBlockingLayersComeFromTheSceneByName) {
    loadScene(R"({"objects": [{"name": "Player"}, {"name": "Cam", "components": [
        {"type": "RealCamera", "target": "Player", "DistanceAway": 1.2,
         "CamOcclusion": ["Walls", "Buildings"]}]}]})");
    auto* cam = world.findObjectOfType<RealCamera>();
    ASSERT_NE(cam, nullptr);
    // A list of layer names becomes one mask with the bit of each name set.
    EXPECT_EQ(cam->CamOcclusion,
              (1 << Layers::nameToLayer("Walls")) | (1 << Layers::nameToLayer("Buildings")));
    EXPECT_EQ(cam->DistanceAway, 1.2f);
    EXPECT_EQ(cam->target.get(), world.find("Player"));
}
