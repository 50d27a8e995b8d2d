/*
 * Tests a camera rig that frames a piece of ground from straight above and can switch to an orbit
 * around its target. The fixture frames the same ground for each test, and the tests then send
 * keys, drags and zooms and compare position, rotation and distance with values worked out from
 * the field of view. The steps within a test build on each other, since the rig keeps its state
 * from one call to the next.
 */
#include "apps/folkvale/camera_rig.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "crowd/class_wide.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/world.hpp"

namespace {

using folkvale::CameraRig;
using platform::KeyCode;
using platform::Vector2;
using platform::Vector3;
using Mode = CameraRig::Mode;

constexpr float kFov = 60.0f;
constexpr float kAspect = 1.6f;

bool nearVector(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    return Vector3::approximately(a, b, tolerance);
}

class CameraRigTest : public ::testing::Test {
  protected:
    // The ground is centred on (10, 0, -20) and reaches 80 m from there. The last argument is the
    // picture's height in pixels, on which the drag distances below depend.
    CameraRigTest() {
        crowd::resetClassWideState();
        rig.frame({10.0f, 0.0f, -20.0f}, 80.0f, kFov, kAspect, 600.0f);
    }
    CameraRig rig;
};

TEST_F(CameraRigTest, TopDownLooksStraightDownWithNorthUpAndSeesTheWholeGround) {
    ASSERT_EQ(rig.mode(), Mode::TopDown);
    const platform::Quaternion r = rig.rotation();
    EXPECT_TRUE(nearVector(r * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(nearVector(r * Vector3::up(), Vector3::forward())) << "north is up";
    EXPECT_TRUE(nearVector(r * Vector3::right(), Vector3::right())) << "east is right";
    EXPECT_TRUE(nearVector(rig.position(), Vector3{10.0f, rig.distance(), -20.0f}));
    // The ground's edges, 80 m from the centre, are inside the picture (its height is the
    // shorter side), with little to spare.
    const float halfHeight = rig.distance() * std::tan(kFov * platform::Mathf::Deg2Rad / 2);
    // Half of 60 degrees has a tangent of about 0.577, so these bounds put the camera between
    // about 138.6 m and 155.9 m up.
    EXPECT_GT(halfHeight, 80.0f);
    EXPECT_LT(halfHeight, 90.0f);
}

TEST_F(CameraRigTest, OrbitLooksAtTheTargetFromAboveAndTurnsWithKeysAndDrags) {
    EXPECT_TRUE(rig.handleKey(KeyCode::C));
    ASSERT_EQ(rig.mode(), Mode::Orbit);
    // Holds when the camera faces the target, stands at distance() from it and is not upside down.
    // It reads the rig afresh at each call, so it can be repeated after each move.
    auto looksAtTarget = [&] {
        const Vector3 toTarget = (rig.target() - rig.position()).normalized();
        return nearVector(rig.rotation() * Vector3::forward(), toTarget) &&
               std::abs((rig.target() - rig.position()).magnitude() - rig.distance()) < 1e-2f &&
               (rig.rotation() * Vector3::up()).y > 0.0f;
    };
    EXPECT_FLOAT_EQ(rig.pitch(), CameraRig::kOrbitPitch);
    EXPECT_TRUE(looksAtTarget());
    EXPECT_TRUE(rig.handleKey(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(rig.yaw(), CameraRig::kTurnStep);
    EXPECT_TRUE(looksAtTarget());
    // Ten presses are meant to go past the limit, so the pitch must stop exactly there; the same
    // goes for the way down.
    for (int i = 0; i < 10; ++i) rig.handleKey(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(rig.pitch(), CameraRig::kHighestPitch);
    for (int i = 0; i < 10; ++i) rig.handleKey(KeyCode::DownArrow);
    EXPECT_FLOAT_EQ(rig.pitch(), CameraRig::kLowestPitch);
    EXPECT_TRUE(looksAtTarget());
    rig.drag(1, {100.0f, 0.0f});  // right drag: orbit
    // The drag takes more than one turn step off the yaw, which would leave it negative; the 360
    // shows that the rig wraps it round.
    EXPECT_NEAR(rig.yaw(), CameraRig::kTurnStep - 100.0f * CameraRig::kDegreesPerPixel + 360.0f,
                1e-3f);
    EXPECT_TRUE(looksAtTarget());
    const Vector3 target = rig.target();
    // In orbit mode a left drag must leave the target alone, while from above the same button
    // pans.
    rig.drag(0, {50.0f, 0.0f});  // left drag orbits too
    EXPECT_TRUE(nearVector(rig.target(), target));

    EXPECT_TRUE(rig.handleKey(KeyCode::C));
    EXPECT_EQ(rig.mode(), Mode::TopDown);
    EXPECT_FLOAT_EQ(rig.pitch(), 90.0f);
}

TEST_F(CameraRigTest, TopDownDragsPanTheGroundWithTheMouseAndZoomStaysInBounds) {
    const Vector3 target = rig.target();
    // Dragging right by a tenth of the picture's height moves the view west.
    rig.drag(0, {60.0f, 0.0f});
    // The visible ground is 2 * distance * tan(30°) high, and 60 of the picture's 600 pixels are a
    // tenth of that.
    const float metres =
        2.0f * rig.distance() * std::tan(kFov * platform::Mathf::Deg2Rad / 2) * 0.1f;
    EXPECT_TRUE(nearVector(rig.target(), target - Vector3{metres, 0.0f, 0.0f}));
    // One key press pans as far as the 60 pixel drag did, and north is +z.
    rig.handleKey(KeyCode::UpArrow);  // pans north
    EXPECT_NEAR(rig.target().z, target.z + metres, 1e-3f);

    // This is still the distance that frame() chose, since panning leaves it alone; the upper zoom
    // limit is measured against it.
    const float far = rig.distance();
    EXPECT_TRUE(rig.handleKey(KeyCode::Z));
    EXPECT_NEAR(rig.distance(), far / CameraRig::kZoomStep, 1e-3f);
    // One step out undoes the one step in made by Z.
    rig.zoom(-1.0f);
    EXPECT_NEAR(rig.distance(), far, 1e-3f);
    // Far more steps than needed, so the distance ends at its limits: 5 m when near, three times
    // the framed distance when far.
    rig.zoom(100.0f);
    EXPECT_FLOAT_EQ(rig.distance(), 5.0f);
    rig.zoom(-100.0f);
    EXPECT_NEAR(rig.distance(), far * 3.0f, 1e-2f);
    // S is no key of the rig, and the false result says so.
    EXPECT_FALSE(rig.handleKey(KeyCode::S));

    platform::World world;
    auto& eye = world.createGameObject("Main Camera");
    rig.apply(eye.transform());
    EXPECT_TRUE(nearVector(eye.transform().position(), rig.position()));
    EXPECT_TRUE(nearVector(eye.transform().forward(), Vector3::down()));
}

}  // namespace
