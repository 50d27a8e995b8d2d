// Every copy of a mesh in view is one draw call: a hundred cubes, a crowd of one model; a
// model far off is drawn as its stand-in; a model drawn without a material wears its own
// paints (the game's people, in their orange shirts and jeans).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/models/street_model_registry.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/scene_renderer.hpp"
#include "support/window_events.hpp"
#include "support/window_scene.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

constexpr int kInstancedWidth = 320;
constexpr int kInstancedHeight = 200;

class InstancedDrawingTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        registerStreetModels();
    }
    void TearDown() override { frontEnd.reset(); }

    GameObject& model(const char* name, const Vector3& at) {
        GameObject& o = world.createGameObject(name);
        Mesh mesh;
        mesh.name = name;
        o.addComponent<MeshFilter>().setMesh(mesh);
        o.addComponent<MeshRenderer>();
        o.transform().setPosition(at);
        return o;
    }

    Screenshot shoot() {
        if (!frontEnd)
            frontEnd = std::make_unique<FrontEnd>(world, window_test::hiddenOneFrameWindow(kInstancedWidth, kInstancedHeight));
        EXPECT_TRUE(frontEnd->isOpen());
        EXPECT_TRUE(frontEnd->frame());
        return frontEnd->capture();
    }
    const SceneRenderer::FrameCounts& counts() const { return frontEnd->sceneRenderer()->lastFrame(); }

    std::unique_ptr<FrontEnd> frontEnd;
};

TEST_F(InstancedDrawingTest, AHundredCubesAreOneDrawCall) {
    window_test::addMainCamera(world, {0, 30, -30}, Vector3::zero());
    for (int i = 0; i < 100; ++i)
        window_test::addRedCube(world, {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.5f,
                                        static_cast<float>(i / 10) * 2.0f - 9.0f});
    const Screenshot shot = shoot();
    EXPECT_EQ(counts().drawCalls, 1);
    EXPECT_EQ(counts().copies, 100);
    int red = 0;
    for (int y = 0; y < kInstancedHeight; ++y)
        for (int x = 0; x < kInstancedWidth; ++x) {
            const Color c = shot.pixel(x, y);
            if (c.r > 0.3f && c.g < 0.1f && c.b < 0.1f) ++red;
        }
    EXPECT_GT(red, kInstancedWidth * kInstancedHeight / 40) << "the cubes are drawn, in their material's red";
}

// Copies out of view are not sent; copies beyond a model's distance go as its stand-in.
TEST_F(InstancedDrawingTest, CopiesOutOfViewAreLeftOutAndFarOnesAreStandIns) {
    window_test::addMainCamera(world, {0, 1.6f, -6}, {0, 1.0f, 0});
    model("Person", {0, 0, 0});
    model("Person", {1, 0, 200});   // far ahead: a marker
    model("Person", {0, 0, -50});   // behind the camera
    shoot();
    EXPECT_EQ(counts().distant, 1);
    EXPECT_EQ(counts().copies, 2) << "the one behind is not drawn";
    EXPECT_EQ(counts().drawCalls, 2) << "the person and the marker";
}

TEST_F(InstancedDrawingTest, AModelWithoutAMaterialWearsItsOwnPaints) {
    auto& camera = window_test::addMainCamera(world, {0, 1.2f, 3}, {0, 1.2f, 0});
    GameObject& person = model("Person", Vector3::zero());
    person.transform().setRotation(Quaternion::euler(0, 180, 0));  // facing the camera
    const Screenshot shot = shoot();
    const auto chest = CameraProjection::worldToScreen(camera, {0, 1.25f, 0.13f}, {kInstancedWidth, kInstancedHeight});
    ASSERT_TRUE(chest.has_value());
    const Color c = shot.pixel(static_cast<int>(chest->x), kInstancedHeight - 1 - static_cast<int>(chest->y));
    const Color shirt = ModelLibrary::find("Person")->paints[0];
    // Lit, so darker or lighter, but the shirt's orange.
    EXPECT_GT(c.r, c.g * 1.4f) << c.r << "," << c.g << "," << c.b;
    EXPECT_GT(c.g, c.b * 1.5f) << c.r << "," << c.g << "," << c.b;
    EXPECT_GT(shirt.r, shirt.b);
}

}  // namespace
