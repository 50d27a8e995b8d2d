/*
 * Moves a car by its transform alone and checks that its wheels follow: distance covered becomes
 * roll in degrees, kept within one turn, and a change of heading becomes steering, which the front
 * wheels show and the rear ones don't.
 */
#include "game/city/car_wheels.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/models/city_models.hpp"
#include "game/game_test.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/model_pose.hpp"

using namespace game;
using namespace platform;

namespace {
class CarWheelsTest : public game_test::GameTest {};
}  // namespace

TEST_F(CarWheelsTest, TheCarsWheelsRollWithTheRoadAndTheFrontOnesSteer) {
    auto& car = world.createGameObject("Car");
    auto& wheels = car.addComponent<CarWheels>();
    world.step();
    for (int i = 0; i < 30; ++i) {
        car.transform().setPosition(car.transform().position() + car.transform().forward() * 0.1f);
        world.step();
    }
    // Three metres over wheels of 0.38: about 452 degrees, that is 92 past a turn.
    EXPECT_NEAR(wheels.rolled(), std::fmod(3.0f / CityModels::WheelRadius * 57.29578f, 360.0f), 2.0f);
    EXPECT_NEAR(wheels.steer(), 0.0f, 0.01f);
    // The car turns on the spot, 1.5 degrees a frame up to 30, so the steering can't come from
    // distance covered.
    for (int i = 0; i < 20; ++i) {
        car.transform().setRotation(Quaternion::euler(0, 1.5f * static_cast<float>(i + 1), 0));
        world.step();
    }
    EXPECT_GT(wheels.steer(), 10.0f);
    const auto& pose = *car.getComponent<ModelPose>();
    // Checked in the drawn pose as well, since steer() alone wouldn't show that the wheels are
    // posed by it.
    EXPECT_GT(Quaternion::angle(pose.find(CityModels::FrontLeftWheel)->rotation,
                                pose.find(CityModels::RearLeftWheel)->rotation),
              10.0f);
}
