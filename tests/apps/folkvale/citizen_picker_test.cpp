/*
 * Tests how a citizen is picked by a ray: the candidates are points, and the answer is the index
 * of the one nearest to the ray, or nothing. One test goes through a table of single cases; the
 * other checks that the permitted distance from the ray widens further along it.
 */
#include "apps/folkvale/citizen_picker.hpp"

#include <gtest/gtest.h>

#include "crowd/class_wide.hpp"

namespace {

using folkvale::CitizenPicker;
using platform::Vector3;

// One case: expected is an index into points, and what names the case in a failure.
struct Pick {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    std::vector<Vector3> points;
    std::optional<std::size_t> expected;
};

TEST(CitizenPickerTest, TheNearestCitizenToTheRayWithinReachIsPicked) {
    crowd::resetClassWideState();
    const Vector3 above{0.0f, 100.0f, 0.0f};
    const Vector3 down{0.0f, -1.0f, 0.0f};
    // The rays start 100 m up, so a higher point is closer to the camera. In the second case the
    // point 0.5 m off the ray beats the one 0.8 m off; in the third both are 0.5 m off and the one
    // at height 40 wins over the one at height 1.
    const std::vector<Pick> table = {
        {"the one under the ray", above, down, {{5, 1, 0}, {0.3f, 1, 0}, {-4, 1, 0}}, 1},
        {"nearest to the ray, not to the camera", above, down, {{0.8f, 1, 0}, {0.0f, 60, 0.5f}}, 1},
        {"equally near: the closer to the camera", above, down, {{0.5f, 1, 0}, {0.5f, 40, 0}}, 1},
        {"none within reach: empty ground", above, down, {{4, 1, 0}, {0, 1, -4}}, std::nullopt},
        {"behind the camera", {0, 1, -10}, {0, 0, -1}, {{0, 1, 0}}, std::nullopt},
        {"no citizens", above, down, {}, std::nullopt},
        {"a direction of no length", above, {0, 0, 0}, {{0, 1, 0}}, std::nullopt},
        {"a direction not of unit length", above, {0, -50, 0}, {{0.3f, 1, 0}}, 0},
    };
    for (const Pick& p : table) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(CitizenPicker::nearest(p.origin, p.direction, p.points), p.expected);
    }
}

TEST(CitizenPickerTest, TheReachGrowsWithTheDistanceAlongTheRay) {
    crowd::resetClassWideState();
    const Vector3 origin{0, 0, 0};
    const Vector3 ahead{0, 0, 1};
    // 2 m off the ray: out of reach 10 m away, within it 150 m away.
    EXPECT_FALSE(CitizenPicker::nearest(origin, ahead, {{2, 0, 10}}).has_value());
    EXPECT_EQ(CitizenPicker::nearest(origin, ahead, {{2, 0, 150}}), 0u);
    // The reach is a fixed part plus a part for each metre along the ray. Points 1 cm inside and
    // outside it pin down both constants at 100 m.
    const float reachAt100 = CitizenPicker::kReach + CitizenPicker::kReachPerMetre * 100.0f;
    EXPECT_EQ(CitizenPicker::nearest(origin, ahead, {{reachAt100 - 0.01f, 0, 100}}), 0u);
    EXPECT_FALSE(CitizenPicker::nearest(origin, ahead, {{reachAt100 + 0.01f, 0, 100}}));
}

}  // namespace
