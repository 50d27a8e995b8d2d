/*
 * Checks the circle drawing and the component that uses it by reading back the lines Debug
 * collected. The first test calls the static draw directly, while the others place the component
 * on a probe and let the world run. buildGround must finish the mesh before the world steps, since
 * without a mesh the component draws nothing.
 */
#include "crowd/population/measure_space_around.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "crowd/population/population_test_support.hpp"
#include "platform/core/debug.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_source.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::Vector3;

class MeasureSpaceAroundTest : public test_support::CrowdTest {
protected:
    // The slab is 20 m wide and centred on the origin, so its sides lie at x and z of plus and
    // minus 10.
    void buildGround() {
        auto& ground = world.createGameObject("Ground");
        ground.transform().setPosition({0, -0.1f, 0});
        auto& source = ground.addComponent<platform::NavMeshSource>();
        source.setSize({20, 0.2f, 20});
        platform::NavMesh::build(world);
    }
};

TEST_F(MeasureSpaceAroundTest, DrawCircleJoinsThirtyPointsAroundTheCentre) {
    MeasureSpaceAround::DrawCircle({1, 2, 3}, 2.0f, platform::Color::green());
    const auto& lines = Debug::lines();
    ASSERT_EQ(lines.size(), 30u);
    // The first point lies one radius along x from the centre: 1 + 2 = 3.
    EXPECT_EQ(lines.front().start, Vector3(3, 2, 3));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].color, platform::Color::green());
        EXPECT_NEAR(Vector3::distance(lines[k].end, {1, 2, 3}), 2.0f, 1e-5f);
        EXPECT_FLOAT_EQ(lines[k].end.y, 2.0f);
        if (k > 0) {
            EXPECT_EQ(lines[k].start, lines[k - 1].end);
        }
    }
    EXPECT_TRUE(Vector3::approximately(lines.back().end, {3, 2, 3}, 1e-5f)) << "the circle closes";
}

TEST_F(MeasureSpaceAroundTest, ShowsTheDistanceToTheNearestEdgeOfTheMesh) {
    buildGround();
    auto& probe = world.createGameObject("Probe");
    probe.transform().setPosition({6, 0, 0});
    probe.addComponent<MeasureSpaceAround>();
    world.step();

    const auto& lines = Debug::lines();
    // Thirty segments make the circle and one upward line of length 1 follows, so the last entry
    // is not part of the circle.
    ASSERT_EQ(lines.size(), 31u);
    const float radius = Vector3::distance(lines[0].start, {6, 0, 0});
    EXPECT_GT(radius, 3.0f) << "the ground ends 4 m away, less the agents' margin";
    EXPECT_LE(radius, 4.0f);
    for (const auto& line : lines) EXPECT_EQ(line.color, platform::Color::cyan());
    EXPECT_EQ(lines.back().end - lines.back().start, Vector3::up());
}

TEST_F(MeasureSpaceAroundTest, DrawsNothingWithoutAMesh) {
    world.createGameObject("Probe").addComponent<MeasureSpaceAround>();
    world.runFrames(3);
    EXPECT_TRUE(Debug::lines().empty());
}

}  // namespace
}  // namespace crowd
