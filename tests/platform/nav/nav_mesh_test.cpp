/*
 * Builds navigation meshes from boxes, either added directly or loaded from scene text, and checks
 * the results of the mesh queries against geometry that can be worked out by hand. The direct way
 * adds the boxes first and then calls NavMesh::build; the scene way leaves the build to the scene
 * load. Queries report failure through their return value and also through the hit, whose position
 * becomes infinite. The remaining tests give sources bad settings or bounds and look for the
 * logged errors.
 */
#include "platform/nav/nav_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "tests/platform/nav/nav_test_yard.hpp"

namespace platform {
namespace {

using navtest::addBox;
using Kind = NavMeshSource::Kind;

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetClassWideState();
        registerComponentTypes();
    }

    // The ASSERT inside ends only this helper, not the calling test, which goes on with whatever
    // the world then holds.
    void loadScene(const std::string& text) {
        std::vector<std::string> errors;
        auto scene = SceneDescription::parse(text, "yard.json", errors);
        ASSERT_TRUE(scene && errors.empty());
        world.sceneManager().load(*scene);
    }

    World world;
};

TEST_F(NavMeshTest, WithoutWalkableGeometryThereIsNoMeshAndEveryQueryFindsNothing) {
    // The service can be asked for before any build; it then simply has no settings.
    EXPECT_FALSE(world.service<NavMesh>().hasSettings());
    addBox(world, "Crate", Kind::Obstacle, {0, 0.5f, 0}, {1, 1, 1});
    NavMesh& mesh = NavMesh::build(world);
    EXPECT_FALSE(mesh.hasSettings());

    NavMeshHit hit;
    EXPECT_FALSE(mesh.samplePosition({0, 0, 0}, 100.0f, NavMesh::AllAreas, hit));
    EXPECT_FALSE(hit.hit);
    // A failed query writes infinity into the position, so a caller that ignores the result does
    // not get a plausible point.
    EXPECT_TRUE(std::isinf(hit.position.y));
    EXPECT_FALSE(mesh.findClosestEdge({0, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(std::isinf(hit.position.x));
    EXPECT_TRUE(mesh.calculateTriangulation().vertices.empty());
    EXPECT_TRUE(mesh.obstacles().empty());
}

// The agent binds without a single step having run, which is possible only if the mesh exists
// before the agent looks for it.
TEST_F(NavMeshTest, ASceneLoadBuildsTheMeshBeforeItsAgentsAwake) {
    loadScene(R"({"objects": [
        {"name": "Ground", "position": [0, -0.1, 0],
         "components": [{"type": "NavMeshSource", "kind": "walkable", "size": [20, 0.2, 20]}]},
        {"name": "Crate", "position": [4, 0.5, 4],
         "components": [{"type": "NavMeshSource", "kind": "obstacle", "size": [2, 1, 2]}]},
        {"name": "Walker", "position": [-3, 0, -3], "components": [{"type": "NavMeshAgent"}]}
    ]})");
    NavMesh& mesh = world.service<NavMesh>();
    ASSERT_TRUE(mesh.hasSettings());
    ASSERT_EQ(mesh.obstacles().size(), 1u);
    EXPECT_EQ(mesh.obstacles()[0].center, (Vector3{4, 0.5f, 4}));
    auto* walker = world.find("Walker")->getComponent<NavMeshAgent>();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->isOnNavMesh());
}

// An obstacle alone gives no ground, so the load goes through and the agent stays unbound.
TEST_F(NavMeshTest, ASceneWithoutWalkableGroundLoadsWithoutMesh) {
    loadScene(R"({"objects": [
        {"name": "Crate", "components": [{"type": "NavMeshSource", "kind": "obstacle"}]},
        {"name": "Walker", "components": [{"type": "NavMeshAgent"}]}
    ]})");
    EXPECT_FALSE(world.service<NavMesh>().hasSettings());
    EXPECT_FALSE(world.find("Walker")->getComponent<NavMeshAgent>()->isOnNavMesh());
}

// The second scene has no sources at all, so the old mesh must be dropped, not just left
// unreplaced. The ground's height of 0 is allowed: a flat source still makes a mesh.
TEST_F(NavMeshTest, LoadingAnotherSceneReplacesTheMesh) {
    loadScene(R"({"objects": [{"name": "Ground",
        "components": [{"type": "NavMeshSource", "size": [20, 0, 20]}]}]})");
    ASSERT_TRUE(world.service<NavMesh>().hasSettings());
    loadScene(R"({"objects": [{"name": "Empty"}]})");
    EXPECT_FALSE(world.service<NavMesh>().hasSettings());
}

struct SampleCase {
    const char* what;
    Vector3 point;
    float maxDistance;
    int areaMask;
    bool found;
};

// The boundary lies about 14.4 m out, so a point at x = 16 is some 1.6 m away: a reach of 1 misses
// it, 2.5 finds it. In the middle of the wall the side is also about 1.6 m off. The wall's top is
// no ground.
TEST_F(NavMeshTest, SamplePositionFindsTheMeshWithinTheDistanceAndNothingBeyond) {
    NavMesh& mesh = navtest::buildYard(world);
    ASSERT_TRUE(mesh.hasSettings());
    const SampleCase cases[] = {
        {"half a metre above open ground", {5, 0.5f, 5}, 1.0f, NavMesh::AllAreas, true},
        {"a metre and a half above, reach 1", {5, 1.5f, 5}, 1.0f, NavMesh::AllAreas, false},
        {"a metre and a half above, reach 2", {5, 1.5f, 5}, 2.0f, NavMesh::AllAreas, true},
        {"beside the yard, reach 1", {16, 0, 0}, 1.0f, NavMesh::AllAreas, false},
        {"beside the yard, reach 2.5", {16, 0, 0}, 2.5f, NavMesh::AllAreas, true},
        {"inside the wall, reach 1", {0, 0, 3}, 1.0f, NavMesh::AllAreas, false},
        {"inside the wall, reach 2.5", {0, 0, 3}, 2.5f, NavMesh::AllAreas, true},
        {"on top of the wall", {0, 2.0f, 3}, 0.5f, NavMesh::AllAreas, false},
        {"walkable area only", {5, 0, 5}, 1.0f, 1 << NavMesh::WalkableArea, true},
        {"a mask without the walkable area", {5, 0, 5}, 1.0f, 0x2, false},
        {"a negative distance", {5, 0, 5}, -1.0f, NavMesh::AllAreas, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_EQ(mesh.samplePosition(c.point, c.maxDistance, c.areaMask, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) {
            EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.position.y) &&
                        std::isinf(hit.position.z));
            // The checks below need a real position and would fail on infinity.
            continue;
        }
        EXPECT_LE(hit.distance, c.maxDistance);
        // The distance runs straight from the asked point, height included: half a metre above
        // open ground gives about 0.5.
        EXPECT_NEAR(hit.distance, Vector3::distance(hit.position, c.point), 1e-4f);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);  // the surface lies on the ground
        // The hit names the area it found, not the mask it was asked with, which is AllAreas in
        // several of these cases.
        EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
    }
}

TEST_F(NavMeshTest, SamplePositionTakesTheNearestMeshPoint) {
    NavMesh& mesh = navtest::buildYard(world);
    NavMeshHit hit;
    ASSERT_TRUE(mesh.samplePosition({5, 0.5f, 5}, 1.0f, NavMesh::AllAreas, hit));
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.position.z, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 0.5f, 0.05f);
    // Inside the wall the nearest ground is the wall's side, an agent radius off it.
    ASSERT_TRUE(mesh.samplePosition({0.9f, 0, 3}, 2.5f, NavMesh::AllAreas, hit));
    // The nearest point of a straight side keeps the asked z; only x moves, from 0.9 to about 1.6.
    EXPECT_NEAR(hit.position.z, 3.0f, 1e-3f);
    EXPECT_GT(hit.position.x, 1.4f);
    EXPECT_LT(hit.position.x, 1.8f);
}

struct EdgeCase {
    const char* what;
    Vector3 point;
    Vector3 edgeNormal;    // from the boundary toward the point
    float edgeCoordinate;  // of the boundary, along the normal's axis
};

TEST_F(NavMeshTest, TheClosestEdgeOfAPointIsTheNearestBoundary) {
    NavMesh& mesh = navtest::buildYard(world);
    // Boundaries lie an agent radius (and up to a voxel) inside the yard and off the wall.
    const EdgeCase cases[] = {
        {"open ground near the yard's east side", {10, 0, 3}, {-1, 0, 0}, 14.4f},
        {"east of the wall", {3, 0, 3}, {1, 0, 0}, 1.6f},
        {"west of the wall", {-2.5f, 0, -2}, {-1, 0, 0}, -1.6f},
        {"north of the wall's end", {0, 0, 10}, {0, 0, 1}, 6.6f},
        {"near the yard's south side", {-10, 0, -12}, {0, 0, 1}, -14.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_TRUE(mesh.findClosestEdge(c.point, hit, NavMesh::AllAreas));
        EXPECT_TRUE(hit.hit);
        // Each normal in the table lies along x or z. It picks the axis on which the edge is
        // expected; the other coordinate has to stay that of the point.
        const bool alongX = c.edgeNormal.x != 0.0f;
        EXPECT_NEAR(alongX ? hit.position.x : hit.position.z, c.edgeCoordinate, 0.2f);
        EXPECT_NEAR(alongX ? hit.position.z : hit.position.x, alongX ? c.point.z : c.point.x,
                    0.05f);
        EXPECT_GT(Vector3::dot(hit.normal, c.edgeNormal), 0.95f);
        // For the first case this is |10 - 14.4| = 4.4 m, for the one north of the wall's end |10
        // - 6.6| = 3.4 m.
        EXPECT_NEAR(hit.distance, std::abs((alongX ? c.point.x : c.point.z) - c.edgeCoordinate),
                    0.2f);
    }
}

TEST_F(NavMeshTest, TheClosestEdgeOfAPointBesideTheMeshIsMeasuredFromThatPoint) {
    NavMesh& mesh = navtest::buildYard(world);
    NavMeshHit hit;
    ASSERT_TRUE(mesh.findClosestEdge({15.5f, 0, 3}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 14.4f, 0.2f);
    // Measured from x = 15.5 itself, about 1.1 m, and not from the point's place on the mesh,
    // which would give 0.
    EXPECT_NEAR(hit.distance, 15.5f - hit.position.x, 1e-3f);
    // The normal points from the edge to the asked point, so here it leads away from the mesh.
    EXPECT_GT(hit.normal.x, 0.95f);
    // Too far from the mesh, so there is no edge to report, although the mesh has edges.
    EXPECT_FALSE(mesh.findClosestEdge({40, 0, 0}, hit, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, TheTriangulationCoversTheGroundAroundTheObstacle) {
    NavMesh& mesh = navtest::buildYard(world);
    const NavMeshTriangulation t = mesh.calculateTriangulation();
    ASSERT_FALSE(t.vertices.empty());
    ASSERT_EQ(t.indices.size() % 3, 0u);
    // Three indices make a triangle, and each triangle has one area entry.
    ASSERT_EQ(t.areas.size(), t.indices.size() / 3);
    float area = 0.0f;
    for (std::size_t i = 0; i < t.areas.size(); ++i) {
        EXPECT_EQ(t.areas[i], NavMesh::WalkableArea);
        const Vector3& a = t.vertices[static_cast<std::size_t>(t.indices[i * 3])];
        const Vector3& b = t.vertices[static_cast<std::size_t>(t.indices[i * 3 + 1])];
        const Vector3& c = t.vertices[static_cast<std::size_t>(t.indices[i * 3 + 2])];
        // Half the length of the cross product of two sides is the triangle's area; the sum is
        // that of the whole mesh.
        area += 0.5f * Vector3::cross(b - a, c - a).magnitude();
        // A triangle laid across the wall would have its middle on or close to it.
        EXPECT_GT(navtest::distanceToWall((a + b + c) / 3.0f), 0.3f);
    }
    for (const Vector3& v : t.vertices) EXPECT_NEAR(v.y, 0.0f, 0.05f);
    // 30 x 30 less a rim and the wall, each with a clearance of an agent radius plus at
    // most a voxel.
    EXPECT_GT(area, 28.6f * 28.6f - 3.4f * 13.4f);
    // The upper limit has 0.5 m of clearance on each side, 841 - 39 = 802 square metres; the lower
    // one has 0.7 m, 818 - 45.6 = 772.4.
    EXPECT_LT(area, 29.0f * 29.0f - 3.0f * 13.0f);
}

TEST_F(NavMeshTest, LowTurnedAndRaisedBoxesShapeTheMesh) {
    addBox(world, "Ground", Kind::Walkable, {0, -0.1f, 0}, {30, 0.2f, 30});
    // A kerb lower than a step would otherwise leave a walkable island on its top.
    addBox(world, "Kerb", Kind::Obstacle, {-8, 0.15f, -8}, {4, 0.3f, 4});
    addBox(world, "Turned", Kind::Obstacle, {8, 1, 8}, {1, 2, 8}, 45.0f);
    addBox(world, "Platform", Kind::Walkable, {-8, 1.4f, 8}, {6, 0.2f, 6});
    NavMesh& mesh = NavMesh::build(world);
    ASSERT_TRUE(mesh.hasSettings());
    NavMeshHit hit;
    // The point is in the middle of the 4 m wide kerb, so free ground is about 2 m away, beyond
    // the reach of 0.5 m.
    EXPECT_FALSE(mesh.samplePosition({-8, 0.3f, -8}, 0.5f, NavMesh::AllAreas, hit))
        << hit.position.toString();
    // The turned wall runs along the diagonal: its middle is cut out, the corners of its
    // upright bounding box are not.
    EXPECT_FALSE(mesh.samplePosition({8, 0, 8}, 0.5f, NavMesh::AllAreas, hit));
    // This point is 2.5 m off the centre on both axes. The upright bounding box reaches about 3.2
    // m and would cover it, but it is some 3.5 m from the wall's diagonal.
    EXPECT_TRUE(mesh.samplePosition({10.5f, 0, 5.5f}, 0.1f, NavMesh::AllAreas, hit));
    // A raised walkable box is a second level, at its own height.
    ASSERT_TRUE(mesh.samplePosition({-8, 1.6f, 8}, 0.3f, NavMesh::AllAreas, hit));
    // The platform's top is at 1.4 + 0.1 = 1.5 m.
    EXPECT_NEAR(hit.position.y, 1.5f, 0.1f);
}

TEST_F(NavMeshTest, BadSourceSettingsAreReportedAndTheDefaultsKept) {
    Debug::clearCapture();
    loadScene(R"({"objects": [{"name": "Ground",
        "components": [{"type": "NavMeshSource", "kind": "lava", "size": [-1, 0, 3]}]}]})");
    auto* source = world.find("Ground")->getComponent<NavMeshSource>();
    EXPECT_EQ(source->kind(), Kind::Walkable);
    // One bad component rejects the whole size: the valid 0 and 3 are not kept either.
    EXPECT_EQ(source->size(), Vector3::one());
    const auto errors = Debug::capturedTexts(LogLevel::Error);
    // One error per bad setting, with kind reported before size; the checks below rely on that
    // order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("yard.json"), std::string::npos);
    EXPECT_NE(errors[0].find("\"kind\""), std::string::npos);
    EXPECT_NE(errors[0].find("lava"), std::string::npos);
    EXPECT_NE(errors[1].find("\"size\""), std::string::npos);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Recast sizes its grids by the sources' bounds: a box far out (by its own position or its
// parents' scale) or not a number at all gives an error and no mesh, not a request for
// exabytes.
TEST_F(NavMeshTest, SourcesPastAnySceneBuildNoMeshAndSaySo) {
    // Infinity and NaN need rows of their own, because a comparison with NaN is false and a plain
    // "greater than the limit" would let it through.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<Vector3, Vector3>> table = {
        {{250000, 0, 0}, {20, 0.2f, 20}},
        {{0, 0, 0}, {1e30f, 0.2f, 20}},
        {{inf, 0, 0}, {20, 0.2f, 20}},
        {{0, std::numeric_limits<float>::quiet_NaN(), 0}, {20, 0.2f, 20}},
    };
    for (const auto& [center, size] : table) {
        SCOPED_TRACE(center.toString() + " " + size.toString());
        // The errors are counted for each row, so what an earlier row logged has to be gone first.
        resetClassWideState();
        registerComponentTypes();
        // A world per row, so that each build sees only the one source of its row.
        World local;
        addBox(local, "Ground", Kind::Walkable, center, size);
        NavMesh& mesh = NavMesh::build(local);
        EXPECT_FALSE(mesh.hasSettings());
        auto errors = Debug::capturedTexts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // All four rows give the same message, whether the bound is too large, infinite or not a
        // number.
        EXPECT_NE(errors[0].find("reaches past 200000 m from the origin"), std::string::npos)
            << errors[0];
    }
}

}  // namespace
}  // namespace platform
