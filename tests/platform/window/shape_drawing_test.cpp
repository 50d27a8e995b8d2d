// Shapes drawn in code on the interface: a star is a star (its tips coloured, the gaps
// between them not), it keeps its shape in a wide element, and a sector turns with its
// parent, as the prize wheel's do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/shape.hpp"
#include "platform/window/front_end.hpp"
#include "support/window_events.hpp"
#include "support/window_scene.hpp"
#include "support/world_test.hpp"

using namespace platform;
using window_test::near;

namespace {

constexpr int kShotWidth = 320;
constexpr int kShotHeight = 200;
constexpr Color kGold{1.0f, 0.8f, 0.1f, 1.0f};

class ShapeDrawingTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        auto& canvas = world.createGameObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        // A 200 by 100 element in the middle of the screen.
        element = &world.createGameObject("Element");
        element->transform().setParent(&canvas.transform());
        auto& layout = element->addComponent<RectTransform>();
        layout.setSizeDelta({200.0f, 100.0f});
        shape = &element->addComponent<Shape>();
        shape->setColor(kGold);
        frontEnd =
            std::make_unique<FrontEnd>(world, window_test::hiddenOneFrameWindow(kShotWidth, kShotHeight));
        ASSERT_TRUE(frontEnd->isOpen());
    }
    void TearDown() override { frontEnd.reset(); }

    // The pixel at a point of the element's unit square, as drawn into its middle square.
    Color at(const Screenshot& shot, float u, float v) {
        const int x = static_cast<int>(kShotWidth / 2 - 50 + u * 100);
        const int y = static_cast<int>(kShotHeight / 2 + 50 - v * 100);
        return shot.pixel(x, y);
    }
    Screenshot shoot() {
        EXPECT_TRUE(frontEnd->frame());
        return frontEnd->capture();
    }

    GameObject* element = nullptr;
    Shape* shape = nullptr;
    std::unique_ptr<FrontEnd> frontEnd;
};

}  // namespace

TEST_F(ShapeDrawingTest, AStarIsDrawnWithItsTipsAndWithoutTheGapsBetween) {
    shape->setSquare(true);
    shape->add(Shape::star({0.5f, 0.5f}, 0.5f, 0.2f, 5, Color::white()));
    const Screenshot shot = shoot();
    EXPECT_TRUE(near(at(shot, 0.5f, 0.5f), kGold)) << "the middle";
    EXPECT_TRUE(near(at(shot, 0.5f, 0.95f), kGold)) << "the top tip";
    // Between the two upper tips, outside the inner ring, and the corners of the square.
    for (auto [u, v] : {std::pair{0.3f, 0.85f}, std::pair{0.05f, 0.05f}, std::pair{0.95f, 0.95f}})
        EXPECT_FALSE(near(at(shot, u, v), kGold)) << u << "," << v;
    // Kept square: nothing is drawn beyond the middle square of the wide element.
    EXPECT_FALSE(near(shot.pixel(kShotWidth / 2 - 90, kShotHeight / 2), kGold));
}

TEST_F(ShapeDrawingTest, ASectorTurnsWithItsElement) {
    shape->setSquare(true);
    shape->add(Shape::sector({0.5f, 0.5f}, 0.5f, 60.0f, 120.0f, Color::white()));
    Screenshot shot = shoot();
    EXPECT_TRUE(near(at(shot, 0.5f, 0.9f), kGold)) << "pointing up";
    EXPECT_FALSE(near(at(shot, 0.1f, 0.5f), kGold));
    element->transform().setLocalRotation(Quaternion::euler(0.0f, 0.0f, 90.0f));
    shot = shoot();
    EXPECT_FALSE(near(at(shot, 0.5f, 0.9f), kGold));
    EXPECT_TRUE(near(at(shot, 0.1f, 0.5f), kGold)) << "turned a quarter to the left";
}
