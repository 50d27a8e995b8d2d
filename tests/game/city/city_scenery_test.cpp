#include "game/city/city_scenery.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_test.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/model_library.hpp"

using namespace game;
using platform::Vector3;

namespace {
class CitySceneryTest : public game_test::GameTest {};
}  // namespace

// Blocks are built only where none of the level's places stands, so nothing the player must
// reach is ever under a building.
TEST_F(CitySceneryTest, BlocksAreBuiltOnlyWhereNoPlaceOfTheLevelStands) {
    const std::vector<Vector3> places{CityScenery::blockCentre(2, 3),
                                      CityScenery::blockCentre(5, 5) + Vector3{9.0f, 0, 0}};
    EXPECT_FALSE(CityScenery::blockIsFree(2, 3, places));
    EXPECT_FALSE(CityScenery::blockIsFree(5, 5, places));  // at its edge, within the clearance
    EXPECT_TRUE(CityScenery::blockIsFree(0, 0, places));
    EXPECT_TRUE(CityScenery::blockIsFree(2, 4, places));
}

TEST_F(CitySceneryTest, TheSameSceneryEveryTimeAndOnlyDrawnWhenAsked) {
    const std::vector<Vector3> places{{0, 0, -30}, {-25, 0, -20}};
    const platform::Model a = CityScenery::build(places);
    const platform::Model b = CityScenery::build(places);
    // The lane markings and a part a block.
    ASSERT_EQ(a.parts.size(), 1u + CityScenery::BlocksPerSide * CityScenery::BlocksPerSide);
    ASSERT_EQ(b.parts.size(), a.parts.size());
    for (std::size_t i = 0; i < a.parts.size(); ++i) EXPECT_EQ(a.parts[i].positions, b.parts[i].positions);
    EXPECT_GT(a.vertexCount(), 10000u);
    RecordProperty("vertices", static_cast<int>(a.vertexCount()));

    // In a scene the component only names the model: nothing is built headless.
    auto& city = world.createGameObject("City");
    city.addComponent<CityScenery>();
    EXPECT_TRUE(platform::ModelLibrary::has(CityScenery::ModelName));
    auto* view = world.find("City/CitySceneryModel");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getComponent<platform::MeshFilter>()->mesh().name, CityScenery::ModelName);
}
