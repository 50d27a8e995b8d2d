/*
 * Checks a camera that finds its car by tag when it starts and then trails it, 10 units behind and
 * 5 above, always facing it. Yaw and height are damped from frame to frame, while the place behind
 * the car follows at once from the damped yaw.
 */
#include "game/audio_cameras/smooth_follow_cs.hpp"

#include <gtest/gtest.h>

#include "game/game_test.hpp"
#include "platform/core/quaternion.hpp"

using namespace game;
using namespace platform;

namespace {
class SmoothFollowCSTest : public game_test::GameTest {};
}  // namespace

TEST_F(SmoothFollowCSTest, DoesNothingWithoutACarWhenItStarts) {
    auto& camera = world.createGameObject("CarCamera");
    camera.transform().setPosition({1, 2, 3});
    auto& follow = camera.addComponent<SmoothFollowCS>();
    // The search for a car happens in this first frame, so the one made afterwards is never
    // followed.
    world.step();
    auto& car = world.createGameObject("Car");
    car.setTag("Car");
    world.runFrames(10);
    EXPECT_FALSE(follow.target);
    EXPECT_EQ(camera.transform().position(), Vector3(1, 2, 3));
}

TEST_F(SmoothFollowCSTest, TurnsAndRisesAfterTheCarWithDamping) {
    auto& car = world.createGameObject("Car");
    car.setTag("Car");
    car.transform().setPosition({5, 1, 0});
    car.transform().setEulerAngles({0, 90, 0});
    auto& camera = world.createGameObject("CarCamera");
    auto& follow = camera.addComponent<SmoothFollowCS>();
    world.step();
    ASSERT_EQ(follow.target.get(), &car);

    // One frame: yaw 3/60 of the way from 0 to 90, height 2/60 of the way from 0 to 6.
    const float yaw = 90.0f * 3.0f / 60.0f;
    // The camera starts at the origin with yaw 0, so after one frame its yaw is 4.5 degrees and
    // its height 0.2.
    Vector3 expected = Vector3(5, 1, 0) - Quaternion::euler(0, yaw, 0) * Vector3::forward() * 10.0f;
    expected.y = 6.0f * 2.0f / 60.0f;
    EXPECT_TRUE(Vector3::approximately(camera.transform().position(), expected, 1e-3f))
        << camera.transform().position().toString();

    world.runFor(10.0);
    // At yaw 90 behind means along negative x: 5 - 10 = -5, and the height is 1 + 5 = 6.
    EXPECT_TRUE(Vector3::approximately(camera.transform().position(), {-5, 6, 0}, 1e-2f))
        << camera.transform().position().toString();
    EXPECT_TRUE(Vector3::approximately(camera.transform().forward(),
                                       (Vector3(5, 1, 0) - Vector3(-5, 6, 0)).normalized(), 1e-3f));
    // The shorter way round: from yaw 350 the car's 10 is reached through 0.
    car.transform().setEulerAngles({0, 10, 0});
    camera.transform().setEulerAngles({0, 350, 0});
    world.step();
    float cameraYaw = camera.transform().eulerAngles().y;
    // The short way is 20 degrees, and 3/60 of it takes the yaw to 351. The long way of 340 would
    // have given 333.
    EXPECT_TRUE(cameraYaw > 350.0f || cameraYaw < 10.0f) << cameraYaw;
}
