/*
 * Checks that a spinning object gains 100 degrees of yaw a second on top of its starting angles,
 * in both the component's own angle and the transform.
 */
#include "game/audio_cameras/rotate.hpp"

#include <gtest/gtest.h>

#include "game/game_test.hpp"

using namespace game;
using namespace platform;

namespace {
class RotateTest : public game_test::GameTest {};
}  // namespace

TEST_F(RotateTest, TurnsAHundredDegreesASecondAboutTheVerticalFromItsStartingAngles) {
    auto& o = world.createGameObject("Coin");
    o.transform().setEulerAngles({10.0f, 30.0f, 0.0f});
    auto& r = o.addComponent<Rotate>();
    world.runFor(1.0);
    // One second adds 100 to the starting 30, while the tilt of 10 about x stays.
    EXPECT_NEAR(r.angle.y, 130.0f, 1e-3f);
    EXPECT_NEAR(r.angle.x, 10.0f, 1e-3f);
    Vector3 e = o.transform().eulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-2f);
    EXPECT_NEAR(e.y, 130.0f, 1e-2f);
}
