// The shipped city's buildings, parked cars, lamp posts and trees stand in the physics: the
// player walking at one stops at it, and the orbit camera behind a player with its back to a
// wall stays out of it; the camera's occlusion test meets the street furniture too.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/audio_cameras/real_camera.hpp"
#include "game/city/city_scenery.hpp"
#include "game/city/player_movement.hpp"
#include "game/game_test.hpp"
#include "game/state/static_variables.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"

using namespace game;
using namespace platform;

namespace {

struct Box {
    Vector3 centre, half;
    bool contains(const Vector3& p, float margin) const {
        return std::abs(p.x - centre.x) < half.x - margin && std::abs(p.y - centre.y) < half.y - margin &&
               std::abs(p.z - centre.z) < half.z - margin;
    }
};

class CityWallsTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        StaticVariables::LevelCounter = 1;
        ASSERT_TRUE(world.sceneManager().loadScene("Gameplay"));
        world.step();
        world.service<InputSystem>().setProvider(input);
        ASSERT_TRUE(world.find("ObjectiveOk")->getComponent<Button>()->click());
        world.step();
        player = world.find("Player");
        camera = world.find("Main Camera");
        ASSERT_TRUE(player && camera);
        const int layer = Layers::nameToLayer("Buildings");
        for (auto* o : world.allObjects())
            if (auto* box = o->getComponent<BoxCollider>(); box && o->layer() == layer) {
                // Its extent along the world's axes (a car parked across is turned).
                const Vector3 h = box->size() * 0.5f;
                const Transform& t = o->transform();
                const Vector3 r = t.right() * h.x, u = t.up() * h.y, f = t.forward() * h.z;
                const Box b{t.position(), {std::abs(r.x) + std::abs(u.x) + std::abs(f.x),
                                           std::abs(r.y) + std::abs(u.y) + std::abs(f.y),
                                           std::abs(r.z) + std::abs(u.z) + std::abs(f.z)}};
                solids.push_back(b);
                kinds.push_back(o->name());
                if (o->name() == "Building") buildings.push_back(b);
            }
        ASSERT_GT(buildings.size(), 100u) << "the city's buildings have no colliders";
    }

    // The first building with open street on its -x side, and where its wall is.
    const Box& aBuildingOnAStreet() {
        for (const Box& b : buildings) {
            const float x = b.centre.x - b.half.x - 3.0f;
            bool clear = true;
            for (const Box& other : solids)
                if (other.contains({x, 0.5f, b.centre.z}, -2.0f)) clear = false;
            if (clear) return b;
        }
        throw std::runtime_error("no building by a street");
    }
    // A solid of the kind with open ground 3 m off one of its sides: the solid and the way
    // from that ground to it.
    struct Approach {
        Box box;
        Vector3 towards;
        float reach;  // from the solid's middle to the side met
        // A point on the way, `before` metres short of the side met (negative: past the far side).
        Vector3 before(float metres) const { return box.centre - towards * (reach + metres); }
    };
    std::optional<Approach> approachTo(const std::string& kind) {
        for (std::size_t i = 0; i < solids.size(); ++i) {
            if (kinds[i] != kind) continue;
            const Box& b = solids[i];
            for (const Vector3 d : {Vector3::right(), Vector3::left(), Vector3::forward(), Vector3::back()}) {
                const float reach = std::abs(d.x) * b.half.x + std::abs(d.z) * b.half.z;
                const Vector3 start = b.centre - d * (reach + 3.0f);
                bool clear = std::abs(start.x) < CityScenery::edge() - 2.0f &&
                             std::abs(start.z) < CityScenery::edge() - 2.0f;
                for (const Box& other : solids)
                    if (other.contains({start.x, 0.5f, start.z}, -1.5f)) clear = false;
                if (clear) return Approach{b, d, reach};
            }
        }
        return std::nullopt;
    }

    // Puts the player there, its camera settled behind it (brought over first: the camera
    // crossing the city on its own would fly through houses on the way).
    void place(const Vector3& at, float yaw) {
        player->transform().setPosition(at);
        player->transform().setRotation(Quaternion::euler(0, yaw, 0));
        camera->transform().setPosition(at + Vector3{0, 1.5f, 0});
        run(2.0);
    }
    // Walks the player along a world direction, through the axes as the camera sees them.
    void walk(const Vector3& direction) {
        const Vector3 heading = player->getComponent<PlayerMovement>()->cameraHeading();
        const Vector3 right = Vector3::cross(Vector3::up(), heading);
        input->setAxis("Horizontal", Vector3::dot(direction, right));
        input->setAxis("Vertical", Vector3::dot(direction, heading));
    }
    void stop() {
        input->setAxis("Horizontal", 0.0f);
        input->setAxis("Vertical", 0.0f);
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            world.step();
            for (const Box& b : solids)
                ASSERT_FALSE(b.contains(player->transform().position() + Vector3{0, 0.5f, 0}, 0.0f))
                    << "the player walked into the scenery at " << player->transform().position().toString();
            for (const Box& b : buildings) {
                // The near plane's corners reach a little past the camera's position.
                ASSERT_FALSE(b.contains(camera->transform().position(), -0.2f))
                    << "the camera is inside a building at " << camera->transform().position().toString();
            }
        }
    }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    Ref<GameObject> player, camera;
    std::vector<Box> buildings;
    std::vector<Box> solids;  // every collider of the scenery, its object's name in kinds
    std::vector<std::string> kinds;
};

}  // namespace

TEST_F(CityWallsTest, ThePlayerWalkingAtABuildingStopsAtItsWall) {
    const Box& b = aBuildingOnAStreet();
    const float wall = b.centre.x - b.half.x;
    place({wall - 3.0f, 0.0f, b.centre.z}, 90.0f);
    walk(Vector3::right());
    run(3.0);
    ASSERT_FALSE(HasFatalFailure());
    const float x = player->transform().position().x;
    EXPECT_LE(x, wall - PlayerMovement::BodyRadius + 0.05f);
    EXPECT_GE(x, wall - 1.0f) << "the player stopped short of the wall";
}

TEST_F(CityWallsTest, TheCameraBehindAPlayerWithItsBackToAWallStaysOutOfIt) {
    const Box& b = aBuildingOnAStreet();
    const float wall = b.centre.x - b.half.x;
    // Backed against the wall, facing away from it: the camera's place is inside the house.
    place({wall - 0.5f, 0.0f, b.centre.z}, 270.0f);
    walk(Vector3::left());
    run(0.2);
    stop();
    run(3.0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(camera->transform().position().x, wall);
}

TEST_F(CityWallsTest, ThePlayerWalkingAtStreetFurnitureStopsAtIt) {
    for (const char* kind : {"ParkedCar", "LampPost", "Tree"}) {
        SCOPED_TRACE(kind);
        const auto approach = approachTo(kind);
        ASSERT_TRUE(approach) << "no " << kind << " with open ground beside it";
        const Vector3 d = approach->towards;
        const Vector3 start = approach->before(3.0f);
        place({start.x, 0.0f, start.z}, std::atan2(d.x, d.z) * 57.29578f);
        walk(d);
        run(3.0);
        stop();
        ASSERT_FALSE(HasFatalFailure());
        // How far the player's middle is from the solid's side it walked at.
        const Vector3 p = player->transform().position();
        const float gap = Vector3::dot(approach->box.centre - p, d) - approach->reach;
        EXPECT_GE(gap, PlayerMovement::BodyRadius - 0.05f) << "the player walked into it";
        EXPECT_LE(gap, 1.0f) << "the player stopped short of it";
    }
}

TEST_F(CityWallsTest, TheCamerasOcclusionTestMeetsStreetFurniture) {
    const int mask = camera->getComponent<RealCamera>()->CamOcclusion;
    for (const char* kind : {"ParkedCar", "LampPost", "Tree", "TreeCrown"}) {
        SCOPED_TRACE(kind);
        const auto approach = approachTo(kind);
        ASSERT_TRUE(approach) << "no " << kind << " with open ground beside it";
        // The player on one side, the camera's place on the other, at the solid's height.
        const float across = 2.0f * approach->reach + 1.0f;
        RaycastHit hit;
        EXPECT_TRUE(Physics::linecast(world, approach->before(1.0f), approach->before(-across), hit, mask))
            << "the view through a " << kind << " is not blocked";
    }
}
