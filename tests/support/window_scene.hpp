#pragma once

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive.hpp"
#include "platform/window/front_end_options.hpp"

// The pieces the window tests draw their pictures of.
namespace window_test {

// "Main Camera" at a point, looking at another.
inline platform::Camera& addMainCamera(platform::World& world, const platform::Vector3& at,
                                       const platform::Vector3& lookingAt) {
    auto& eye = world.createGameObject("Main Camera");
    auto& camera = eye.addComponent<platform::Camera>();
    eye.transform().setPosition(at);
    eye.transform().lookAt(lookingAt);
    return camera;
}

// A unit cube in plain red, easy to find in a picture.
inline platform::GameObject& addRedCube(platform::World& world, const platform::Vector3& at) {
    auto& cube = platform::createPrimitive(world, platform::PrimitiveType::Cube);
    cube.transform().setPosition(at);
    cube.getComponent<platform::MeshRenderer>()->setSharedMaterial(
        std::make_shared<platform::Material>("Red", platform::Color::red()));
    return cube;
}

// A window nobody sees, of a size, that draws one frame a call.
inline platform::FrontEndOptions hiddenOneFrameWindow(int width, int height) {
    platform::FrontEndOptions options;
    options.width = width;
    options.height = height;
    options.visible = false;
    options.frames = 1;
    return options;
}

}  // namespace window_test
