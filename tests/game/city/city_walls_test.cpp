// The shipped city's buildings stand in the physics: the player walking at one stops at its
// wall, and the orbit camera behind a player with its back to a wall stays out of it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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
            if (auto* box = o->getComponent<BoxCollider>(); box && o->layer() == layer)
                buildings.push_back({o->transform().position(), box->size() * 0.5f});
        ASSERT_GT(buildings.size(), 100u) << "the city's buildings have no colliders";
    }

    // The first building with open street on its -x side, and where its wall is.
    const Box& aBuildingOnAStreet() {
        for (const Box& b : buildings) {
            const float x = b.centre.x - b.half.x - 3.0f;
            bool clear = true;
            for (const Box& other : buildings)
                if (other.contains({x, 0.5f, b.centre.z}, -2.0f)) clear = false;
            if (clear) return b;
        }
        throw std::runtime_error("no building by a street");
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
            for (const Box& b : buildings) {
                ASSERT_FALSE(b.contains(player->transform().position() + Vector3{0, 0.5f, 0}, 0.0f))
                    << "the player walked into a building at " << player->transform().position().toString();
                // The near plane's corners reach a little past the camera's position.
                ASSERT_FALSE(b.contains(camera->transform().position(), -0.2f))
                    << "the camera is inside a building at " << camera->transform().position().toString();
            }
        }
    }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    Ref<GameObject> player, camera;
    std::vector<Box> buildings;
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
