/*
 * Checks ground heights on flat and gridded terrain, the refusal of malformed grids, and which
 * terrain counts as active. Heights come out in world space: the grid value plus the height of the
 * terrain's object. Grids are set directly or through scene text, and both routes turn down the
 * same kinds of bad data.
 */
#include "platform/terrain/terrain.hpp"

#include <gtest/gtest.h>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class TerrainTest : public testing_support::WorldTest {
protected:
    Terrain& terrainAt(const Vector3& origin) {
        auto& o = world.createGameObject("Terrain");
        o.transform().setPosition(origin);
        return o.addComponent<Terrain>();
    }
};

}  // namespace

TEST_F(TerrainTest, AFlatTerrainIsAtItsObjectsHeightEverywhere) {
    Terrain& t = terrainAt({-100, 2.5f, -100});
    // The query's own y of 40 plays no part; only x and z pick the spot.
    EXPECT_FLOAT_EQ(t.groundHeight({0, 40, 0}), 2.5f);
    EXPECT_FLOAT_EQ(t.groundHeight({5000, 0, -5000}), 2.5f);
}

TEST_F(TerrainTest, AHeightGridIsInterpolatedAndClampedAtItsEdges) {
    Terrain& t = terrainAt({10, 1, 20});
    // With three columns over 100 and two rows over 50, grid points are 50 apart both ways,
    // starting from the object's position at x = 10, z = 20.
    t.setSize(100, 50);
    // Two rows along z (near, far), three columns along x.
    ASSERT_TRUE(t.setHeights({{0, 4, 8}, {2, 6, 10}}));
    struct Case {
        Vector3 at;
        float height;
    };
    // For x = 35, z = 45 the point is halfway between the first two columns and between the rows.
    // The near row gives 2, the far row 4, their middle is 3, and the object's height of 1 makes
    // 4. The last case is held at the near row's end: 8 + 1 = 9.
    const Case cases[] = {
        {{10, 0, 20}, 1.0f},    // near corner
        {{60, 0, 20}, 5.0f},    // middle column, near row
        {{35, 0, 45}, 4.0f},    // a quarter across, half way along
        {{110, 0, 70}, 11.0f},  // far corner
        {{500, 0, -99}, 9.0f},  // beyond the far x edge and before the near z edge
    };
    for (const auto& c : cases)
        EXPECT_NEAR(t.groundHeight(c.at), c.height, 1e-4f) << c.at.toString();
}

TEST_F(TerrainTest, ABadGridIsRefusedAndTheGroundStaysAsItWas) {
    Terrain& t = terrainAt({0, 0, 0});
    // Rows of unequal length are refused, and so is a single row, which leaves nothing to
    // interpolate along z.
    EXPECT_FALSE(t.setHeights({{1, 2}, {3}}));
    EXPECT_FALSE(t.setHeights({{1, 2}}));
    EXPECT_TRUE(t.heights().empty());

    registerComponentTypes();
    std::vector<std::string> errors;
    auto scene = SceneDescription::parse(R"({"objects": [
        {"name": "Ground", "position": [0, 3, 0], "components": [{"type": "Terrain",
            "width": 20, "length": 20, "heights": [[1, 2, 3], [1, 2]]}]}]})",
                                         "scenes/Folkvale.json", errors);
    // The bad grid does not stop the load: the component is still added, with the width it was
    // given, and stays flat at its object's height of 3.
    world.sceneManager().load(*scene);
    EXPECT_TRUE(
        Debug::contains("scenes/Folkvale.json: Ground: \"heights\" must be rows of equal length, "
                        "at least 2 by 2, of finite numbers"));
    auto* ground = Terrain::activeTerrain(world);
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(ground->groundHeight({5, 0, 5}), 3.0f);
    EXPECT_FLOAT_EQ(ground->width(), 20.0f);
}

TEST_F(TerrainTest, TheActiveTerrainIsTheFirstEnabledOneOnAnActiveObject) {
    EXPECT_EQ(Terrain::activeTerrain(world), nullptr);
    Terrain& first = terrainAt({0, 0, 0});
    Terrain& second = terrainAt({0, 5, 0});
    EXPECT_EQ(Terrain::activeTerrain(world), &first);
    // Disabling the component and deactivating its object, as done to the second one below, both
    // take a terrain out of the running.
    first.setEnabled(false);
    EXPECT_EQ(Terrain::activeTerrain(world), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Terrain::activeTerrain(world), nullptr);
}
