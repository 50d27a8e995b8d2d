#include "platform/nav/crowd_update.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/nav/agent_crowd.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/threads/threads.hpp"
#include "tests/platform/nav/nav_test_yard.hpp"
#include "tests/support/world_test.hpp"

namespace platform {
namespace {

struct Walk {
    std::vector<Vector3> positions;  // every agent's, frame after frame
    std::vector<Vector3> velocities;
};

// Two groups crossing the yard through each other and round its wall, some agents starting
// on the same spot, more agents than the crowd first has room for, every avoidance quality;
// half-way some are sent elsewhere, so searches are asked for while others run.
Walk crossTheYard(bool reference, int threads) {
    AgentCrowd::setReferenceUpdate(reference);
    Threads::setCount(threads);
    World world;
    navtest::buildYard(world);
    std::vector<NavMeshAgent*> agents;
    constexpr int PerSide = 40;
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -9.0f : 9.0f;
        for (int i = 0; i < PerSide; ++i) {
            // The first three of each side share a spot.
            const float z = i < 3 ? 0.0f : -10.0f + 0.55f * static_cast<float>(i % 37);
            const float dx = static_cast<float>(i / 37) * 1.1f;
            auto& agent = navtest::addAgent(world, "A" + std::to_string(agents.size()),
                                            {x + (side == 0 ? -dx : dx), 0.0f, z});
            agent.setSpeed(3.0f + 0.25f * static_cast<float>(i % 5));
            agent.setObstacleAvoidanceType(static_cast<ObstacleAvoidanceType>(i % 5));
            agents.push_back(&agent);
        }
    }
    world.step();
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const bool west = i < PerSide;
        agents[i]->setDestination({west ? 10.0f : -10.0f, 0.0f, -8.0f + 0.4f * (i % PerSide)});
    }
    Walk walk;
    for (int frame = 0; frame < 420; ++frame) {
        if (frame == 200)
            for (std::size_t i = 0; i < agents.size(); i += 7)
                agents[i]->setDestination({0, 0, 12});
        world.step();
        for (const NavMeshAgent* agent : agents) {
            walk.positions.push_back(agent->nextPosition());
            walk.velocities.push_back(agent->velocity());
        }
    }
    return walk;
}

class CrowdUpdateTest : public testing_support::WorldTest {};

// The engine's update reproduces dtCrowd::update exactly, on one thread and on several.
TEST_F(CrowdUpdateTest, WalksExactlyAsDetourCrowd) {
    const Walk expected = crossTheYard(true, 1);
    // The walk does go somewhere: most agents cross past the wall.
    int crossed = 0;
    for (std::size_t i = expected.positions.size() - 80; i < expected.positions.size(); ++i) {
        const bool west = (i % 80) < 40;
        if (west ? expected.positions[i].x > 2.0f : expected.positions[i].x < -2.0f) ++crossed;
    }
    EXPECT_GT(crossed, 20);
    for (int threads : {1, 4}) {
        const Walk walk = crossTheYard(false, threads);
        ASSERT_EQ(walk.positions.size(), expected.positions.size());
        std::size_t firstDifference = walk.positions.size();
        for (std::size_t i = 0;
             i < walk.positions.size() && firstDifference == walk.positions.size(); ++i)
            if (walk.positions[i] != expected.positions[i] ||
                walk.velocities[i] != expected.velocities[i])
                firstDifference = i;
        EXPECT_EQ(firstDifference, walk.positions.size())
            << "threads " << threads << ": frame " << firstDifference / 80 << ", agent "
            << firstDifference % 80;
    }
}

}  // namespace
}  // namespace platform
