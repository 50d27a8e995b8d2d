#include "game/city/minimap.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/city/minimap_marker.hpp"
#include "game/game_test.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/shape.hpp"

using namespace game;
using namespace platform;

namespace {

// The follower at the origin facing +z, the camera behind it looking the same way, a marker
// to its right, a destination that waits for the car, and the car.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
   "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player"},
  {"name": "Car", "active": false, "position": [0, 0, 30]},
  {"name": "Box", "position": [10, 0, 0], "components": [{"type": "MinimapMarker"}]},
  {"name": "Destination", "position": [0, 0, 40],
   "components": [{"type": "MinimapMarker", "shownWith": "Car"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Map", "components": [{"type": "RectTransform"}, {"type": "Shape"},
        {"type": "Minimap", "follow": ["Player", "Car"], "radius": 20}]}]}
]})";

class MinimapTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        loadScene(kScene);
        world.step();
    }
    GameObject& object(const char* name) {
        for (auto* o : world.allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error(name);
    }
    const Shape& shape() { return *world.find("Canvas/Map")->getComponent<Shape>(); }
    // The middles of the polygons drawn in the objective's colour.
    std::vector<Vector2> objectives() {
        std::vector<Vector2> out;
        for (const auto& p : shape().polygons()) {
            if (!(p.color == MinimapMarker::Objective)) continue;
            Vector2 sum{0, 0};
            for (const auto& q : p.points) sum = {sum.x + q.x, sum.y + q.y};
            out.push_back({sum.x / p.points.size(), sum.y / p.points.size()});
        }
        return out;
    }
};

}  // namespace

TEST_F(MinimapTest, WorldPointsLandWithTheCamerasHeadingUp) {
    struct Case {
        float heading;
        Vector3 point;
        Vector2 expected;
    };
    const Vector3 o{0, 0, 0};
    for (const Case& c : {Case{0, {0, 0, 45}, {0.5f, 1.0f}}, Case{0, {45, 0, 0}, {1.0f, 0.5f}},
                          Case{0, {0, 3, -45}, {0.5f, 0.0f}}, Case{90, {45, 0, 0}, {0.5f, 1.0f}},
                          Case{90, {0, 0, 45}, {0.0f, 0.5f}}, Case{180, {0, 0, 45}, {0.5f, 0.0f}},
                          Case{-90, {-9, 0, 0}, {0.5f, 0.6f}}}) {
        const Vector2 at = Minimap::toMap(o, c.heading, 45.0f, c.point);
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f) << c.heading;
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f) << c.heading;
    }
    EXPECT_NEAR(Minimap::toMap({10, 0, 10}, 0, 10, {15, 0, 10}).x, 0.75f, 1e-5f);
}

TEST_F(MinimapTest, PlacesBeyondTheMapSitOnItsRimTheWayTheyLie) {
    Vector2 inside{0.6f, 0.3f};
    EXPECT_FALSE(Minimap::ontoRim(inside));
    EXPECT_EQ(inside, (Vector2{0.6f, 0.3f}));
    Vector2 far{0.5f + 3.0f, 0.5f - 1.5f};
    EXPECT_TRUE(Minimap::ontoRim(far));
    const float limit = Minimap::Half - Minimap::RimInset;
    EXPECT_NEAR(far.x, 0.5f + limit, 1e-5f);
    EXPECT_NEAR(far.y, 0.5f - limit * 0.5f, 1e-5f);
}

TEST_F(MinimapTest, ShowsTheActiveObjectiveAndFollowsTheCarOnceDriven) {
    // The box lies 10 m to the right of a 20 m map: a quarter of the way to the right edge.
    auto marks = objectives();
    ASSERT_EQ(marks.size(), 1u) << "the destination waits for the car";
    EXPECT_NEAR(marks[0].x, 0.75f, 0.01f);
    EXPECT_NEAR(marks[0].y, 0.5f, 0.01f);

    // Taken: the box is off the map.
    object("Box").setActive(false);
    world.step();
    EXPECT_TRUE(objectives().empty());

    // The car is driven: the map follows it, and the destination 10 m ahead of it shows.
    object("Player").setActive(false);
    object("Car").setActive(true);
    world.step();
    marks = objectives();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].x, 0.5f, 0.01f);
    EXPECT_NEAR(marks[0].y, 0.75f, 0.01f);

    // Far away, it is an arrow on the rim pointing its way.
    object("Destination").transform().setPosition({0, 0, 400});
    world.step();
    marks = objectives();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].x, 0.5f, 0.01f);
    EXPECT_GT(marks[0].y, 0.85f);
    EXPECT_LT(marks[0].y, 1.0f);
}
