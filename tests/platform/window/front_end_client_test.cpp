/*
 * Checks the exchange between the front end and a client that steers it. In each drawn frame the
 * client says how many world frames to step, is told after each step, draws over the scene, and
 * receives the keys, clicks, drags and wheel turns made on it. Input is pushed into SDL's queue
 * and handled by the next call of frame(). A last test compares the camera's projection and its
 * ray with the picture really drawn.
 */
#include "platform/window/front_end_client.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive.hpp"
#include "platform/window/front_end.hpp"
#include "support/window_events.hpp"
#include "support/window_scene.hpp"
#include "support/world_test.hpp"

using namespace platform;
using window_test::pushDrag;
using window_test::pushMouse;
using window_test::reddish;

// Its own namespace, tests too: the window tests are compiled as one.
namespace front_end_client_test {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Records what the front end asks and tells; draws a white square in the top-left corner.
class Recorder : public FrontEndClient {
  public:
    // What the client answers when asked for the number of steps. A test may change it between
    // frames: 0 holds the world still.
    int steps = 1;
    int stepped = 0;
    int drawn = 0;
    std::vector<KeyCode> keys;
    std::vector<Vector2> clicks;
    Vector2 dragged;
    float wheel = 0.0f;

    int stepsThisFrame() override { return steps; }
    void afterStep() override { ++stepped; }
    void drawInterface(const Vector2&) override {
        ++drawn;
        // The square spans 4 to 24 both ways, so pixel (12, 12) lies well inside it, away from any
        // softened edge.
        ImGui::GetBackgroundDrawList()->AddRectFilled({4, 4}, {24, 24}, IM_COL32_WHITE);
    }
    void keyPressed(KeyCode key) override { keys.push_back(key); }
    void sceneClicked(const Vector2& point) override { clicks.push_back(point); }
    void sceneDragged(int button, const Vector2& delta) override {
        // Deltas are added up because one drag may arrive in several parts. Those of buttons other
        // than 0 are left out.
        if (button == 0) dragged = dragged + delta;
    }
    void sceneWheel(float steps_) override { wheel += steps_; }
};

// SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative number
// on failure. SDL copies the event, so the parameter may end with the call.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

// A camera looking down at a red cube on the ground.
class FrontEndClientTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        camera = &window_test::addMainCamera(world, {2.0f, 12.0f, -4.0f}, {0.0f, 0.0f, 0.0f});
        auto& ground = world.createGameObject("Ground");
        ground.transform().setPosition({0.0f, -0.1f, 0.0f});
        ground.addComponent<NavMeshSource>().setSize({40.0f, 0.2f, 40.0f});
        cube = &window_test::addRedCube(world, {0.0f, 0.0f, 0.0f});

        FrontEndOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        frontEnd = std::make_unique<FrontEnd>(world, options);
        ASSERT_TRUE(frontEnd->isOpen());
        // The front end is given just the address of the client, which therefore has to outlive it
        // or be taken off with setClient(nullptr).
        frontEnd->setClient(&client);
    }
    void TearDown() override { frontEnd.reset(); }

    Camera* camera = nullptr;
    GameObject* cube = nullptr;
    // Declared before frontEnd, and so destroyed after it.
    Recorder client;
    std::unique_ptr<FrontEnd> frontEnd;
};


TEST_F(FrontEndClientTest, TheClientDecidesHowManyWorldFramesADrawnFrameSteps) {
    // Frames are counted from here, so the test does not depend on how many the world has already
    // run.
    const int before = world.time().frameCount;
    client.steps = 3;
    ASSERT_TRUE(frontEnd->frame());
    EXPECT_EQ(world.time().frameCount - before, 3);
    EXPECT_EQ(client.stepped, 3);
    // With no steps the world stands still, but the picture and the client's interface are drawn
    // all the same: two drawn frames for three world frames.
    client.steps = 0;
    ASSERT_TRUE(frontEnd->frame());
    EXPECT_EQ(world.time().frameCount - before, 3);
    EXPECT_EQ(client.drawn, 2);
    EXPECT_EQ(frontEnd->framesDrawn(), 2);

    // Its drawing lands over the scene.
    const Color square = frontEnd->capture().pixel(12, 12);
    EXPECT_GT(square.r, 0.95f);
    EXPECT_GT(square.g, 0.95f);
    EXPECT_GT(square.b, 0.95f);

    frontEnd->setClient(nullptr);
    // The world steps on its own again and the count goes from 3 to 4, although the removed client
    // still holds steps at 0.
    ASSERT_TRUE(frontEnd->frame());
    EXPECT_EQ(world.time().frameCount - before, 4) << "without a client, one frame a frame";
    EXPECT_EQ(client.drawn, 2);
}

TEST_F(FrontEndClientTest, KeysClicksDragsAndTheWheelOnTheSceneReachTheClient) {
    // The braces clear the whole event, so repeat starts at 0 and the first key event is a fresh
    // press.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_p;
    push(key);
    key.key.repeat = 1;  // held: not pressed again
    push(key);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    // Let go one pixel away from where it was pressed, which still counts as a click.
    pushMouse(SDL_MOUSEBUTTONUP, 101, 51);
    ASSERT_TRUE(frontEnd->frame());
    ASSERT_EQ(client.keys.size(), 1u);
    EXPECT_EQ(client.keys[0], KeyCode::P);
    ASSERT_EQ(client.clicks.size(), 1u);
    // Pixels from the bottom-left, at the middle of the pixel let go on.
    EXPECT_FLOAT_EQ(client.clicks[0].x, 101.5f);
    // Row 51 has its middle at 51.5 from the top, which is 240 - 51.5 = 188.5 from the bottom.
    EXPECT_FLOAT_EQ(client.clicks[0].y, kHeight - 51.5f);

    // Pressed, moved away and let go: a drag, not a click.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushDrag(130, 90);
    pushMouse(SDL_MOUSEBUTTONUP, 130, 90);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    ASSERT_TRUE(frontEnd->frame());
    // Still the one click from the frame before: the drag has added none.
    EXPECT_EQ(client.clicks.size(), 1u);
    EXPECT_FLOAT_EQ(client.dragged.x, 30.0f);
    // The pointer went from row 100 to row 90, which is upwards, so the delta is +10 with y
    // counted from the bottom.
    EXPECT_FLOAT_EQ(client.dragged.y, 10.0f);
    EXPECT_FLOAT_EQ(client.wheel, 2.0f);
}

TEST_F(FrontEndClientTest, TheScreenRayAndProjectionAgreeWithThePicture) {
    // Off the picture's centre, so the projection's sides are tried too.
    cube->transform().setPosition({3.0f, 0.5f, 1.5f});
    ASSERT_TRUE(frontEnd->frame());
    const Screenshot shot = frontEnd->capture();
    const Vector2 size{static_cast<float>(kWidth), static_cast<float>(kHeight)};
    const auto at = CameraProjection::worldToScreen(*camera, {3.0f, 0.5f, 1.5f}, size);
    ASSERT_TRUE(at.has_value());
    const int x = static_cast<int>(at->x);
    // The projected point counts y from the bottom, while the picture's rows run from 0 at the top
    // to 239.
    const int y = kHeight - 1 - static_cast<int>(at->y);
    EXPECT_TRUE(reddish(shot.pixel(x, y))) << x << "," << y;
    // From the camera at (2, 12, -4) this point is (0, 18, -6) away, and the view goes along (-2,
    // -12, 4). Their dot product is -240, and below zero means behind.
    EXPECT_FALSE(CameraProjection::worldToScreen(*camera, {2.0f, 30.0f, -10.0f}, size).has_value())
        << "behind the camera";

    // The ray through that point passes through the cube's centre.
    const Ray ray = CameraProjection::screenRay(*camera, {at->x, at->y}, size);
    const Vector3 offset = Vector3{3.0f, 0.5f, 1.5f} - ray.origin;
    const float ahead = Vector3::dot(offset, ray.direction);
    // Taking away the part of the offset that runs along the ray leaves the distance from the
    // cube's centre to the ray. This holds for a direction of length 1, which the next check
    // confirms.
    EXPECT_NEAR((offset - ray.direction * ahead).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
}

}  // namespace front_end_client_test
