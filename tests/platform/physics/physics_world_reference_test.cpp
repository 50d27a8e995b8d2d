// The grid of objects gives the queries exactly the answers Bullet's broadphase gives them.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/support/world_test.hpp"
#include "tests/platform/physics/crowded_physics_scene.hpp"

namespace platform {
namespace {

class PhysicsWorldReferenceTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        Random::initState(17);
        scene_ = testing_support::buildCrowdedPhysicsScene(world, 300);
        world.runFrames(20);  // the balls fall and roll, the triggers see their pairs
    }
    PhysicsWorld& physics() { return world.service<PhysicsWorld>(); }

    // Each query asked both ways; every field of every answer must be the same.
    void expectSameAnswers(int count) {
        const auto queries = testing_support::physicsQueries(scene_, count);
        int hits = 0;
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const Rigidbody* self = scene_.persons[i % scene_.persons.size()]->getComponent<Rigidbody>();
            physics().setReferenceQueries(true);
            const std::string reference = testing_support::answersOf(physics(), queries[i], self);
            physics().setReferenceQueries(false);
            const std::string grid = testing_support::answersOf(physics(), queries[i], self);
            ASSERT_EQ(grid, reference) << "query " << i;
            hits += reference.find("ray none") == std::string::npos;
        }
        // The table means something only when most rays hit.
        EXPECT_GT(hits, count / 3);
    }

    testing_support::CrowdedPhysicsScene scene_;
};

TEST_F(PhysicsWorldReferenceTest, GridAnswersEveryQueryExactlyAsTheBroadphaseDoes) {
    expectSameAnswers(1500);
}

TEST_F(PhysicsWorldReferenceTest, GridFollowsBodiesThatMoveAppearAndGo) {
    for (std::size_t i = 0; i < scene_.persons.size(); i += 2)
        scene_.persons[i]->transform().setPosition(scene_.persons[i]->transform().position() +
                                                   Vector3{Random::range(-3.0f, 3.0f), 0.0f,
                                                           Random::range(-3.0f, 3.0f)});
    for (std::size_t i = 1; i < scene_.persons.size(); i += 9) {
        world.destroy(*scene_.persons[i]);
        scene_.persons[i] = scene_.persons[i - 1];
    }
    world.runFrames(2);
    testing_support::buildCrowdedPhysicsScene(world, 40);  // newcomers on the old spots
    physics().syncTransforms();
    expectSameAnswers(600);
}

}  // namespace
}  // namespace platform
