/*
 * Checks where label boxes land round their points: crowded layouts are held to general rules, two
 * small ones to exact spots or to a label left out. Each test hands labels, boxes to keep clear
 * and a screen to LabelPlacer::place, which answers with one optional box per label, in the order
 * given. An empty entry means that the label found no room. On this screen y grows downwards, so a
 * box above a point has the smaller y.
 */
#include "apps/folkvale/label_placer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using folkvale::LabelPlacer;
using ScreenBox = platform::Rect;

const ScreenBox kScreen{0.0f, 0.0f, 480.0f, 300.0f};

struct Case {
    std::string name;
    std::vector<LabelPlacer::Label> labels;
    std::vector<ScreenBox> keepClear;
};

// How far a box is from a point: 0 when it holds it.
float reach(const ScreenBox& b, float x, float y) {
    // Outside the box one of the two differences is positive, and inside it neither is, so 0 wins.
    // A box from x 170 to 230 is 10 away from a point at x 240 and 0 from one at x 200.
    const float dx = std::max({b.x - x, 0.0f, x - b.xMax()});
    const float dy = std::max({b.y - y, 0.0f, y - b.yMax()});
    return std::hypot(dx, dy);
}

TEST(LabelPlacerTest, LabelsNeverOverlapEachOtherThePanelsOrAnotherLabelsPoint) {
    // A label is its point's x and y, then its width and height. Every layout spoils the plain
    // spot for some label: centred above (2, 2), a box 90 wide would start at x -43, and above
    // (100, 40) one 16 high would run into the panel that ends at y 36.
    const std::vector<Case> cases = {
        {"one point, four names", {{200, 150, 90, 16}, {200, 150, 90, 16}, {200, 150, 90, 16},
                                   {200, 150, 90, 16}}, {}},
        {"a row of close points", {{100, 150, 80, 16}, {110, 150, 80, 16}, {120, 150, 80, 16},
                                   {130, 150, 80, 16}, {140, 150, 80, 16}}, {}},
        {"in the corners", {{2, 2, 90, 16}, {478, 2, 90, 16}, {2, 298, 90, 16}, {478, 298, 90, 16}},
         {}},
        {"a panel over the natural spot", {{100, 40, 90, 16}, {104, 44, 90, 16}},
         {{0, 0, 250, 36}}},
        {"long names side by side", {{150, 100, 160, 16}, {170, 100, 160, 16}, {150, 120, 160, 16}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = LabelPlacer::place(c.labels, c.keepClear, kScreen);
        ASSERT_EQ(placed.size(), c.labels.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            ASSERT_TRUE(placed[i].has_value()) << "label " << i << " found no room";
            const ScreenBox& b = *placed[i];
            EXPECT_FLOAT_EQ(b.width, c.labels[i].width);
            EXPECT_FLOAT_EQ(b.height, c.labels[i].height);
            EXPECT_TRUE(b.inside(kScreen)) << i;
            // Near its point: within a few of its own sizes.
            EXPECT_LT(reach(b, c.labels[i].x, c.labels[i].y),
                      LabelPlacer::kRings * (b.width + b.height))
                << i;
            for (const ScreenBox& k : c.keepClear) EXPECT_FALSE(b.overlaps(k)) << i;
            for (std::size_t j = 0; j < placed.size(); ++j) {
                if (j == i) continue;
                EXPECT_FALSE(b.overlaps(*placed[j])) << i << " and " << j;
                // Only points that differ are held to stay uncovered; the four names at (200, 150)
                // share theirs and are let through here.
                const bool samePoint = c.labels[j].x == c.labels[i].x && c.labels[j].y == c.labels[i].y;
                if (!samePoint) {
                    EXPECT_FALSE(b.contains({c.labels[j].x, c.labels[j].y})) << i << " on " << j;
                }
            }
        }
    }
}

TEST(LabelPlacerTest, AFreeLabelSitsJustAboveItsPointAndTheSameInputGivesTheSamePlaces) {
    const std::vector<LabelPlacer::Label> labels = {{200, 150, 60, 14}, {200, 150, 60, 14}};
    const auto placed = LabelPlacer::place(labels, {}, kScreen);
    ASSERT_TRUE(placed[0] && placed[1]);
    // The label is centred on its point: 200 less half of 60.
    EXPECT_FLOAT_EQ(placed[0]->x, 170.0f);
    EXPECT_FLOAT_EQ(placed[0]->yMax(), 150.0f - LabelPlacer::kGap);
    EXPECT_FLOAT_EQ(placed[1]->y, 150.0f + LabelPlacer::kGap) << "the second below";
    const auto again = LabelPlacer::place(labels, {}, kScreen);
    EXPECT_FLOAT_EQ(again[1]->y, placed[1]->y);
}

TEST(LabelPlacerTest, ALabelWithNoRoomLeftIsLeftOut) {
    // A strip with room for one label above the point: a second at the same point has
    // nowhere to go.
    const ScreenBox strip{0.0f, 0.0f, 100.0f, 26.0f};
    // Two labels of 90 by 18 need 180 across or 36 down, and the strip is 100 by 26, so no
    // arrangement holds both. The earlier label in the list is the one that must keep its place.
    const auto placed = LabelPlacer::place({{50, 24, 90, 18}, {50, 24, 90, 18}}, {}, strip);
    ASSERT_TRUE(placed[0].has_value());
    EXPECT_FALSE(placed[1].has_value());
}

}  // namespace
