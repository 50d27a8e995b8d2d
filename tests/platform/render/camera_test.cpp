/*
 * Steps through the choice of main camera in one world, adding candidates and then taking them
 * away, so each check builds on the state left by the one before.
 */
#include "platform/render/camera.hpp"

#include <gtest/gtest.h>

#include "support/world_test.hpp"

using namespace platform;

namespace {

class CameraTest : public testing_support::WorldTest {};

}  // namespace

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheOneNamedMainCamera) {
    EXPECT_EQ(Camera::main(world), nullptr);
    world.createGameObject("Minimap").addComponent<Camera>();
    auto& named = world.createGameObject("Main Camera").addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &named);
    auto& tagged = world.createGameObject("Arena Camera");
    tagged.setTag("MainCamera");
    auto& taggedCamera = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &taggedCamera);
    taggedCamera.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &named);
    named.gameObject().setActive(false);
    // The Minimap camera is still there, but with neither the tag nor the name it is no fallback.
    EXPECT_EQ(Camera::main(world), nullptr);
    EXPECT_FLOAT_EQ(named.fieldOfView(), 60.0f);
}
