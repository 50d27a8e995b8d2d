#include "platform/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "platform/ui/canvas.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class RectTransformTest : public testing_support::WorldTest {
protected:
    RectTransform& element(const std::string& name, Transform* parent) {
        auto& o = world.createGameObject(name);
        if (parent) o.transform().setParent(parent, false);
        return o.addComponent<RectTransform>();
    }
    const Vector2 screen{1280.0f, 720.0f};
};

}  // namespace

TEST_F(RectTransformTest, ElementsArePlacedByAnchorsPivotPositionAndSize) {
    auto& canvasObject = world.createGameObject("Canvas");
    canvasObject.addComponent<Canvas>();
    canvasObject.addComponent<RectTransform>();

    // A 200 by 100 box at the centre, moved 50 right.
    auto& box = element("Box", &canvasObject.transform());
    box.setSizeDelta({200, 100});
    box.setAnchoredPosition({50, 0});
    EXPECT_EQ(box.screenRect(screen), (Rect{590, 310, 200, 100}));

    // A bar stretched along the top edge, 20 in from each side, 60 high.
    auto& bar = element("Bar", &canvasObject.transform());
    bar.setAnchorMin({0, 1});
    bar.setAnchorMax({1, 1});
    bar.setPivot({0.5f, 1});
    bar.setSizeDelta({-40, 60});
    EXPECT_EQ(bar.screenRect(screen), (Rect{20, 660, 1240, 60}));

    // A child measured inside the bar: its lower-left quarter.
    auto& corner = element("Corner", &bar.transform());
    corner.setAnchorMin({0, 0});
    corner.setAnchorMax({0.5f, 0.5f});
    corner.setSizeDelta({0, 0});
    EXPECT_EQ(corner.screenRect(screen), (Rect{20, 660, 620, 30}));
}

TEST_F(RectTransformTest, AnElementWithoutACanvasMeasuresFromTheScreen) {
    auto& lone = element("Lone", nullptr);
    lone.setAnchorMin({1, 0});
    lone.setAnchorMax({1, 0});
    lone.setPivot({1, 0});
    lone.setSizeDelta({100, 40});
    EXPECT_EQ(lone.screenRect(screen), (Rect{1180, 0, 100, 40}));
}

TEST_F(RectTransformTest, TheLocalScaleGrowsAnElementAndItsChildrenAboutItsPivot) {
    auto& canvasObject = world.createGameObject("Canvas");
    canvasObject.addComponent<Canvas>();
    canvasObject.addComponent<RectTransform>();
    // A 400 by 200 panel at the centre, and a button filling its lower half.
    auto& panel = element("Panel", &canvasObject.transform());
    panel.setSizeDelta({400, 200});
    auto& button = element("Button", &panel.transform());
    button.setAnchorMin({0, 0});
    button.setAnchorMax({1, 0.5f});
    button.setSizeDelta({0, 0});
    EXPECT_EQ(button.screenRect(screen), (Rect{440, 260, 400, 100}));

    // Shrunk to a hundredth, as a panel that is about to grow: its button goes with it.
    panel.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    const Rect small = panel.screenRect(screen);
    EXPECT_FLOAT_EQ(small.width, 4.0f);
    EXPECT_FLOAT_EQ(small.height, 2.0f);
    EXPECT_FLOAT_EQ(small.center().x, 640.0f);
    EXPECT_FLOAT_EQ(small.center().y, 360.0f);
    EXPECT_FLOAT_EQ(button.screenRect(screen).width, 4.0f);
    EXPECT_FLOAT_EQ(button.screenRect(screen).height, 1.0f);

    // About a pivot in the bottom-left corner the corner stays put.
    panel.setPivot({0, 0});
    panel.transform().setLocalScale({0.5f, 2.0f, 1.0f});
    EXPECT_EQ(panel.screenRect(screen), (Rect{640, 360, 200, 400}));
}
