/*
 * Drives a car through simulated seconds and checks its speed, position and heading. Input comes
 * either from a scripted axis, standing in for a keyboard or stick, or from operations called by
 * name, as on-screen buttons do. The last test covers the images that showControls turns on.
 */
#include "platform/vehicle/car_controller.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/class_wide.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/image.hpp"

using namespace platform;

namespace {
class CarControllerTest : public ::testing::Test {
  protected:
    // The reset comes first, because a reset after the registration could undo it.
    CarControllerTest() {
        resetClassWideState();
        registerComponentTypes();
        world.service<InputSystem>().setProvider(input);
    }
    ~CarControllerTest() override { resetClassWideState(); }
    // Declared before the world and so destroyed after it. The tests keep this handle to change
    // the axes while the world runs.
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    World world;
};
}  // namespace

TEST_F(CarControllerTest, ThrottleDrivesForwardUpToTheTopSpeedAndStopsWithoutIt) {
    auto& car = world.createGameObject("Car").addComponent<CarController>();
    car.maxSpeed = 10.0f;
    car.acceleration = 10.0f;
    input->setAxis("Vertical", 1.0f, 1);
    // At a steady 10 per second the top speed is reached after 1 s and 5 units, and 2 s more add
    // 20. The bound of 15 is loose enough not to depend on the frame step.
    world.runFor(3.0);
    EXPECT_FLOAT_EQ(car.speed(), 10.0f);
    EXPECT_GT(car.transform().position().z, 15.0f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1e-4f);
    input->setAxis("Vertical", 0.0f);
    world.runFor(2.0);
    EXPECT_EQ(car.speed(), 0.0f);
    const float stoppedAt = car.transform().position().z;
    world.runFor(1.0);
    // An exact match, so even a slow creep after the stop would fail.
    EXPECT_EQ(car.transform().position().z, stoppedAt);
}

TEST_F(CarControllerTest, OnScreenPedalsAndWheelSteerOnlyWhileMoving) {
    auto& car = world.createGameObject("Car").addComponent<CarController>();
    ASSERT_TRUE(car.callByName("SteerRight"));
    world.runFor(1.0);
    EXPECT_NEAR(car.transform().eulerAngles().y, 0.0f, 1e-3f);  // standing still
    // The wheel is still held from the first call, so the car turns as soon as it moves.
    car.callByName("Accelerate");
    world.runFor(1.0);
    EXPECT_GT(car.transform().position().x, 0.0f);  // turned to the right
    car.callByName("ReleaseSteering");
    car.callByName("Reverse");
    // Long enough to brake from forward speed and then reach the reverse limit, which is half the
    // top speed.
    world.runFor(5.0);
    EXPECT_FLOAT_EQ(car.speed(), -0.5f * car.maxSpeed);
}

TEST_F(CarControllerTest, ShowingTheControlsEnablesTheImagesOfTheFirstFour) {
    auto& overlay = world.createGameObject("Overlay");
    std::vector<Image*> images;
    // One image more than the four that get shown, to catch a loop that runs too far.
    for (int i = 0; i < 5; ++i) {
        auto& child = world.createGameObject("Control" + std::to_string(i));
        child.transform().setParent(&overlay.transform());
        images.push_back(&child.addComponent<Image>());
        images.back()->setEnabled(false);
    }
    auto& car = world.createGameObject("Car").addComponent<CarController>();
    car.showControls();  // without an overlay: nothing to show
    car.controls = &overlay;
    car.showControls();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(images[static_cast<std::size_t>(i)]->enabled()) << i;
    EXPECT_FALSE(images[4]->enabled());
}
