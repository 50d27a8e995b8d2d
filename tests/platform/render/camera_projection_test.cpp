/*
 * Checks that the camera's three ways between world and screen agree: projecting a point, the
 * matrix used for drawing, and the ray cast back through a screen point. The fixture aims one
 * camera from above and to the side, so an error in any axis shows up. The same sample points go
 * through both the matrix test and the ray test, each starting from worldToScreen and comparing
 * its result with the other route. The last test swaps the oblique view for a plain one where the
 * expected sizes can be worked out by hand.
 */
#include "platform/render/camera_projection.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/camera.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// Width and height in pixels, so the centre is (320, 200) and the aspect ratio is 1.6.
const Vector2 kScreen{640.0f, 400.0f};

class CameraProjectionTest : public testing_support::WorldTest {
  protected:
    CameraProjectionTest() : camera(world.createGameObject("Main Camera").addComponent<Camera>()) {
        camera.transform().setPosition({2.0f, 3.0f, -6.0f});
        camera.transform().lookAt({0.0f, 0.5f, 0.0f});
    }

    // The clip-space matrix applied to a point, then divided and spread over the screen.
    Vector3 throughMatrix(const Vector3& p) const {
        // The aspect ratio must come from the same screen size used below, or x would be stretched
        // against worldToScreen.
        const auto m = CameraProjection::viewProjection(camera, kScreen.x / kScreen.y);
        float clip[4];
        // The matrix is a flat array with its columns one after another: row r, column c sits at
        // index c * 4 + r, and entries 12 to 15 hold the translation.
        for (int r = 0; r < 4; ++r)
            clip[r] =
                m[static_cast<std::size_t>(r)] * p.x + m[static_cast<std::size_t>(4 + r)] * p.y +
                m[static_cast<std::size_t>(8 + r)] * p.z + m[static_cast<std::size_t>(12 + r)];
        // Dividing by clip[3] gives -1 to 1 across the view. Adding 1, halving and scaling turns 0
        // into 320 for x and 200 for y. Depth is left in the -1 to 1 range.
        return {(clip[0] / clip[3] + 1.0f) * 0.5f * kScreen.x,
                (clip[1] / clip[3] + 1.0f) * 0.5f * kScreen.y, clip[2] / clip[3]};
    }

    Camera& camera;
};

// All of these lie ahead of the camera, at least five units along its view. A point behind it
// would have no screen position and would stop the tests that loop over this list.
const std::vector<Vector3> kPoints{
    {0.0f, 0.5f, 0.0f},   {1.0f, 0.0f, 2.0f},  {-3.0f, 2.0f, 1.0f},
    {0.5f, -1.0f, -2.0f}, {4.0f, 4.0f, 10.0f},
};

}  // namespace

TEST_F(CameraProjectionTest, WhatTheCameraLooksAtIsTheScreensCentre) {
    const auto centre = CameraProjection::worldToScreen(camera, {0.0f, 0.5f, 0.0f}, kScreen);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 320.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 200.0f, 1e-3f);
    // z is the distance ahead of the camera. The target lies on the view axis, so that equals the
    // straight distance, the square root of 4 + 6.25 + 36, about 6.8.
    EXPECT_NEAR(centre->z, Vector3::distance({2.0f, 3.0f, -6.0f}, {0.0f, 0.5f, 0.0f}), 1e-4f);

    // Up in the world is up on the screen; the camera's right is right.
    const auto higher = CameraProjection::worldToScreen(camera, {0.0f, 1.5f, 0.0f}, kScreen);
    const auto righter = CameraProjection::worldToScreen(
        camera, Vector3{0.0f, 0.5f, 0.0f} + camera.transform().right(), kScreen);
    ASSERT_TRUE(higher && righter);
    EXPECT_GT(higher->y, 200.0f);
    EXPECT_NEAR(higher->x, 320.0f, 40.0f);
    EXPECT_GT(righter->x, 320.0f);
    // A step along the camera's own right changes neither depth nor height in its view, so y stays
    // at the middle row.
    EXPECT_NEAR(righter->y, 200.0f, 1e-2f);
}

TEST_F(CameraProjectionTest, PointsBehindTheCameraOrBeforeItsNearPlaneHaveNoScreenPoint) {
    const Transform& eye = camera.transform();
    // Well behind, just behind, exactly at the eye, and in front but too close. Together with the
    // 0.31 that passes below, this pins the near plane between 0.2 and 0.31.
    for (float ahead : {-4.0f, -0.01f, 0.0f, 0.2f})
        EXPECT_FALSE(
            CameraProjection::worldToScreen(camera, eye.position() + eye.forward() * ahead, kScreen)
                .has_value())
            << ahead;
    EXPECT_TRUE(
        CameraProjection::worldToScreen(camera, eye.position() + eye.forward() * 0.31f, kScreen)
            .has_value());
}

TEST_F(CameraProjectionTest, TheDrawingMatrixPutsPointsWhereWorldToScreenDoes) {
    for (const Vector3& p : kPoints) {
        const auto screen = CameraProjection::worldToScreen(camera, p, kScreen);
        ASSERT_TRUE(screen.has_value());
        const Vector3 drawn = throughMatrix(p);
        EXPECT_NEAR(drawn.x, screen->x, 1e-2f) << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR(drawn.y, screen->y, 1e-2f) << p.x << "," << p.y << "," << p.z;
        // Strictly between -1 and 1 means the point falls between the near and far planes and
        // would not be clipped.
        EXPECT_GT(drawn.z, -1.0f);
        EXPECT_LT(drawn.z, 1.0f);
    }
    // Depth grows with distance: nearer surfaces win the depth test.
    EXPECT_LT(throughMatrix({0.0f, 0.5f, 0.0f}).z, throughMatrix({4.0f, 4.0f, 10.0f}).z);
}

TEST_F(CameraProjectionTest, TheRayThroughAScreenPointMeetsWhatProjectsThere) {
    for (const Vector3& p : kPoints) {
        const auto screen = CameraProjection::worldToScreen(camera, p, kScreen);
        ASSERT_TRUE(screen.has_value());
        const Ray ray = CameraProjection::screenRay(camera, {screen->x, screen->y}, kScreen);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        const Vector3 toPoint = p - ray.origin;
        // With a unit direction this dot product is the distance along the ray to the spot closest
        // to p, so the distance checked below is how far the ray misses p.
        const float along = Vector3::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(Vector3::distance(ray.getPoint(along), p), 0.0f, 1e-3f)
            << p.x << "," << p.y << "," << p.z;
    }
    const Ray centre = CameraProjection::screenRay(camera, {320.0f, 200.0f}, kScreen);
    EXPECT_NEAR(Vector3::distance(centre.direction, camera.transform().forward()), 0.0f, 1e-5f);
}

TEST_F(CameraProjectionTest, PixelsPerUnitIsTheProjectedSizeOfOneUnit) {
    // With no offset or turn, the camera's axes are the world's, and a point's z is its depth.
    camera.transform().setPosition({0.0f, 0.0f, 0.0f});
    camera.transform().setRotation(Quaternion::identity());
    camera.setFieldOfView(90.0f);  // half the screen's height spans as far as the depth
    for (float depth : {1.0f, 5.0f, 20.0f}) {
        const float ppu = CameraProjection::pixelsPerUnit(camera, depth, kScreen);
        // At 90 degrees, 200 pixels cover as many units as the depth: at depth 5 that is 200 / 5 =
        // 40 pixels a unit.
        EXPECT_NEAR(ppu, 200.0f / depth, 1e-3f);
        const auto bottom = CameraProjection::worldToScreen(camera, {0.0f, 0.0f, depth}, kScreen);
        const auto top = CameraProjection::worldToScreen(camera, {0.0f, 1.0f, depth}, kScreen);
        ASSERT_TRUE(bottom && top);
        EXPECT_NEAR(top->y - bottom->y, ppu, 1e-3f);
    }
    // At zero depth the size has no finite value; the answer is 0 rather than a division by zero.
    EXPECT_EQ(CameraProjection::pixelsPerUnit(camera, 0.0f, kScreen), 0.0f);
}
