// Many threads querying one crowded world at once get the answers one thread gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/threads/threads.hpp"
#include "tests/platform/physics/crowded_physics_scene.hpp"
#include "tests/support/world_test.hpp"

namespace platform {
namespace {

// Records the answers to a list of queries on one thread, then asks the same queries from eight
// threads and compares the strings. The bool goes to setReferenceQueries, so the comparison runs
// once in each query mode. The serial pass comes first because it is the yardstick, and nothing
// steps the world between the two passes.
class PhysicsQueriesThreadTest : public testing_support::WorldTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsQueriesThreadTest, ManyThreadsAtOnceGetTheSerialAnswers) {
    Random::initState(23);
    const auto scene = testing_support::buildCrowdedPhysicsScene(world, 200);
    world.runFrames(5);
    auto& physics = world.service<PhysicsWorld>();
    physics.setReferenceQueries(GetParam());
    const auto queries = testing_support::physicsQueries(scene, 400);
    // The index wraps around the persons, and both passes use this same mapping, so query i is
    // asked with the same body each time.
    const auto selfOf = [&](std::size_t i) {
        return scene.persons[i % scene.persons.size()]->getComponent<Rigidbody>();
    };
    std::vector<std::string> serial;
    for (std::size_t i = 0; i < queries.size(); ++i)
        serial.push_back(testing_support::answersOf(physics, queries[i], selfOf(i)));

    Threads::setCount(8);
    std::vector<std::string> parallel(queries.size());
    // Every query three times over, in small ranges, so the threads overlap on the same
    // objects.
    const int size = static_cast<int>(3 * queries.size());
    Threads::forRanges(
        size,
        [&](int begin, int end, int) {
            for (int k = begin; k < end; ++k) {
                const auto i = static_cast<std::size_t>(k) % queries.size();
                std::string answer = testing_support::answersOf(physics, queries[i], selfOf(i));
                // Only the first round stores its answer, so each slot has a single writer and
                // needs no lock. With 400 queries, k = 405 asks query 5 again purely as load.
                if (k < static_cast<int>(queries.size())) parallel[i] = std::move(answer);
            }
        },
        2);
    for (std::size_t i = 0; i < queries.size(); ++i) EXPECT_EQ(parallel[i], serial[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Candidates, PhysicsQueriesThreadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Broadphase" : "Grid"; });

}  // namespace
}  // namespace platform
