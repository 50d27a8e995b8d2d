/*
 * Draws a small scene in a hidden window and judges world-space labels by the pixels they leave.
 * The fixture builds the camera, cube, label and front end; a test changes the label, calls
 * shoot() for one new frame and its capture, and reduces the picture to the bounding box of the
 * green lettering. That box is held against the point CameraProjection gives, an earlier box, or
 * the layout LabelRenderer::place returns. Changes to the label must come before shoot(), as the
 * capture follows a single frame.
 */
#include "platform/window/label_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive.hpp"
#include "platform/ui/world_space_label.hpp"
#include "platform/window/front_end.hpp"
#include "support/window_scene.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
const Vector2 kScreen{kWidth, kHeight};
const Color kLabelColor{0.1f, 1.0f, 0.1f, 1.0f};

// kLabelColor (0.1, 1, 0.1) passes; pure red lacks the green, and white has too much red and blue.
bool lettering(const Color& c) { return c.g > 0.75f && c.r < 0.45f && c.b < 0.45f; }

// Where the label's letters came out, in window pixels from the top-left.
struct Box {
    // Seeded inside out, so the first pixel found sets all four edges.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    int pixels = 0;

    // Edges are inclusive, hence the + 1: columns 10 to 14 are 5 wide. Testing pixels first keeps
    // the seeds of an empty box out of the subtraction, which would overflow.
    int width() const { return pixels ? right - left + 1 : 0; }
    int height() const { return pixels ? bottom - top + 1 : 0; }
};

Box letters(const Screenshot& shot) {
    Box box;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (lettering(shot.pixel(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.pixels;
            }
    return box;
}

// A red cube in front of "Main Camera" and a label 1.1 units over its centre.
class LabelRendererTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so the test body does not run and frontEnd stays null.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        camera = &window_test::addMainCamera(world, {0.0f, 3.0f, -6.0f}, {0.0f, 0.5f, 0.0f});
        window_test::addRedCube(world, {0.0f, 0.5f, 0.0f});

        auto& over = world.createGameObject("Label");
        over.transform().setPosition({0.0f, 1.6f, 0.0f});
        label = &over.addComponent<WorldSpaceLabel>();
        label->setText("MMMM");
        label->setCharacterSize(0.5f);
        label->setAnchor(TextAnchor::MiddleCenter);
        label->setAlignment(TextAlignment::Center);
        label->setColor(kLabelColor);

        FrontEndOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        frontEnd = std::make_unique<FrontEnd>(world, options);
        ASSERT_TRUE(frontEnd->isOpen());
    }

    // Destroys the front end while the world it was built on still lives; after a skipped SetUp
    // this resets a null pointer, which does nothing.
    void TearDown() override { frontEnd.reset(); }

    Screenshot shoot() {
        EXPECT_TRUE(frontEnd->frame());
        return frontEnd->capture();
    }

    // The label's point in window pixels from the top-left.
    std::pair<int, int> projected() const {
        const auto p =
            CameraProjection::worldToScreen(*camera, label->transform().position(), kScreen);
        EXPECT_TRUE(p.has_value());
        // The projection counts y from the bottom, the capture from the top: a y of 200.7 becomes
        // 300 - 200 = 100.
        return {static_cast<int>(p->x), kHeight - static_cast<int>(p->y)};
    }

    Camera* camera = nullptr;
    WorldSpaceLabel* label = nullptr;
    std::unique_ptr<FrontEnd> frontEnd;
};

}  // namespace

TEST_F(LabelRendererTest, ALabelIsDrawnWhereTheCameraProjectsIt) {
    const Box box = letters(shoot());
    // Fatal, because an empty box still holds its seeds and the position checks below would mean
    // nothing.
    ASSERT_GT(box.pixels, 30) << "no lettering drawn";
    const auto [x, y] = projected();
    // Centred on its point, over the cube (the middle of the picture).
    EXPECT_NEAR((box.left + box.right) / 2, x, 3);
    EXPECT_NEAR((box.top + box.bottom) / 2, y, 4);
    // The camera looks straight at the cube's centre, which therefore lands on row 150; even the
    // lowest lettering must be above it.
    EXPECT_LT(box.bottom, kHeight / 2);
    // characterSize 0.5 at the font's own size is a line of 0.65 units.
    const float line =
        0.65f * CameraProjection::pixelsPerUnit(*camera,
                                                Vector3::distance(camera->transform().position(),
                                                                  label->transform().position()),
                                                kScreen);
    // Capitals fill only part of a line: if the line is 30 pixels tall, the box must be over 12
    // and at most 31.
    EXPECT_GT(box.height(), 0.4f * line);
    EXPECT_LE(box.height(), line + 1.0f);

    label->setEnabled(false);
    EXPECT_EQ(letters(shoot()).pixels, 0) << "a disabled label is not drawn";
    // Enabled again first, so that the next picture depends on the inactive object alone.
    label->setEnabled(true);
    label->gameObject().setActive(false);
    EXPECT_EQ(letters(shoot()).pixels, 0) << "nor one on an inactive object";
}

TEST_F(LabelRendererTest, ALabelBehindTheCameraIsNotDrawn) {
    label->setEnabled(false);
    const Screenshot without = shoot();
    // Straight behind the eye: projected without care it would land mirrored on the screen.
    const Transform& eye = camera->transform();
    label->transform().setPosition(eye.position() - eye.forward() * 4.0f);
    label->setEnabled(true);
    const Screenshot behind = shoot();
    EXPECT_EQ(letters(behind).pixels, 0);
    // Comparing all the bytes also catches stray drawing in colours that lettering() rejects.
    EXPECT_EQ(behind.rgba, without.rgba);
    // In front of the eye this time, so a test for "behind" alone would not leave it out.
    label->transform().setPosition(eye.position() + eye.forward() * 0.1f);  // before the near plane
    EXPECT_EQ(shoot().rgba, without.rgba);
}

TEST_F(LabelRendererTest, AFartherLabelIsSmaller) {
    const Box near = letters(shoot());
    const Transform& eye = camera->transform();
    const Vector3 from = eye.position();
    const Vector3 to = label->transform().position();
    // Twice as far along the same line of sight, from (0, 1.6, 0) to (0, 0.2, 6): the label keeps
    // its place on the screen and should halve in size.
    label->transform().setPosition(from + (to - from) * 2.0f);
    const Box far = letters(shoot());
    ASSERT_GT(far.pixels, 0);
    EXPECT_NEAR(static_cast<float>(far.width()), near.width() / 2.0f, 3.0f);

    label->setFontSize(26);  // twice the font's own size: twice as large again
    EXPECT_NEAR(static_cast<float>(letters(shoot()).width()), near.width(), 4.0f);
}

TEST_F(LabelRendererTest, TheAnchorPutsTheBlockOnItsPointAndLinesStackDown) {
    const auto [x, y] = projected();
    // The block's lower left corner now sits on the point, so the letters lie right of it and
    // above it, give or take a pixel.
    label->setAnchor(TextAnchor::LowerLeft);
    const Box one = letters(shoot());
    EXPECT_GE(one.left, x - 1);
    EXPECT_LE(one.bottom, y + 1);

    label->setAnchor(TextAnchor::UpperRight);
    // The second line is shorter, so the block stays as wide as the single line measured before.
    label->setText("MMMM\nMM");
    const Box two = letters(shoot());
    EXPECT_LE(two.right, x + 1);
    EXPECT_GE(two.top, y - 1);
    // The second line starts one line height below the first.
    const auto placed = LabelRenderer::place(world, kScreen);
    ASSERT_EQ(placed.size(), 1u);
    const float line = placed[0].lineHeight;
    // From the first line's top to the second's bottom is one line step plus one letter height: 20
    // pixel letters on a 30 pixel line give 50, and 80 at double spacing.
    EXPECT_NEAR(static_cast<float>(two.height()), one.height() + line, 2.0f);
    EXPECT_NEAR(two.width(), one.width(), 2);

    label->setLineSpacing(2.0f);
    const Box spaced = letters(shoot());
    EXPECT_NEAR(static_cast<float>(spaced.height()), one.height() + 2.0f * line, 2.0f);
}

TEST_F(LabelRendererTest, MarkupIsHonouredNotShown) {
    const Box plain = letters(shoot());
    // With a white base colour, green can come only from the tag, whose 1a ff 1a is about (0.1, 1,
    // 0.1), the same as kLabelColor.
    label->setColor(Color::white());
    label->setText("<color=#1aff1a>MMMM</color>");
    const Box marked = letters(shoot());
    EXPECT_NEAR(marked.width(), plain.width(), 2) << "the tags are not drawn";
    EXPECT_GT(marked.pixels, plain.pixels / 2) << "the tag's colour is used";

    label->setRichText(false);
    const Box raw = letters(shoot());
    EXPECT_EQ(raw.pixels, 0) << "without markup the text is white, tags and all";
}

TEST_F(LabelRendererTest, OffsetZMovesALabelAlongTheViewAndFartherLabelsComeFirst) {
    auto before = LabelRenderer::place(world, kScreen);
    ASSERT_EQ(before.size(), 1u);
    label->setOffsetZ(3.0f);
    auto pushed = LabelRenderer::place(world, kScreen);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_NEAR(pushed[0].depth, before[0].depth + 3.0f, 1e-3f);
    // Size on screen falls as depth grows, so the product stays constant: 30 pixels at depth 6
    // become 20 at depth 9, both 180.
    EXPECT_NEAR(pushed[0].lineHeight * pushed[0].depth, before[0].lineHeight * before[0].depth,
                1e-2f);

    auto& other = world.createGameObject("Near");
    // About 4.5 units from the eye, against about 9 for the pushed label.
    other.transform().setPosition({0.0f, 1.0f, -2.0f});
    auto& nearLabel = other.addComponent<WorldSpaceLabel>();
    nearLabel.setText("near");
    const auto both = LabelRenderer::place(world, kScreen);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].label, label) << "the farther is drawn first, under the nearer";
    EXPECT_EQ(both[1].label, &nearLabel);
    nearLabel.setText("");
    EXPECT_EQ(LabelRenderer::place(world, kScreen).size(), 1u) << "nothing to show";
}
