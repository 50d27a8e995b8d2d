/*
 * Drives two crowds over one navigation mesh, AgentCrowd and Detour's own dtCrowd, with the same
 * adds and removals in the same order. Positions are drawn from a fixed seed, and each one is
 * drawn once and handed to both, so the two can be compared for exact equality. A new agent is
 * compared as soon as it is added, and every active slot again at the end of each step, which
 * catches state lost when the room grows or when a neighbouring slot is reused.
 */
#include "platform/nav/agent_crowd.hpp"

#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "nav_test_yard.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_builder.hpp"
#include "platform/nav/nav_mesh_source.hpp"

namespace platform {
namespace {

// Floats are compared with EXPECT_EQ, not with a tolerance: both crowds should run the same
// arithmetic on the same mesh, so any differing value is a failure.
void expectSameAgent(const dtCrowdAgent& got, const dtCrowdAgent& want) {
    EXPECT_EQ(got.active, want.active);
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.partial, want.partial);
    // The loop below reads both paths up to got's count, so unequal counts have to stop here.
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(got.corridor.getPathCount(), want.corridor.getPathCount());
    for (int k = 0; k < got.corridor.getPathCount(); ++k)
        EXPECT_EQ(got.corridor.getPath()[k], want.corridor.getPath()[k]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(got.corridor.getPos()[k], want.corridor.getPos()[k]);
        EXPECT_EQ(got.corridor.getTarget()[k], want.corridor.getTarget()[k]);
        EXPECT_EQ(got.boundary.getCenter()[k], want.boundary.getCenter()[k]);
        EXPECT_EQ(got.npos[k], want.npos[k]);
        EXPECT_EQ(got.disp[k], want.disp[k]);
        EXPECT_EQ(got.dvel[k], want.dvel[k]);
        EXPECT_EQ(got.nvel[k], want.nvel[k]);
        EXPECT_EQ(got.vel[k], want.vel[k]);
    }
    EXPECT_EQ(got.boundary.getSegmentCount(), want.boundary.getSegmentCount());
    EXPECT_EQ(got.topologyOptTime, want.topologyOptTime);
    EXPECT_EQ(got.targetReplanTime, want.targetReplanTime);
    EXPECT_EQ(got.nneis, want.nneis);
    EXPECT_EQ(got.desiredSpeed, want.desiredSpeed);
    EXPECT_EQ(got.targetState, want.targetState);
    EXPECT_EQ(got.params.radius, want.params.radius);
    EXPECT_EQ(got.params.maxSpeed, want.params.maxSpeed);
    EXPECT_EQ(got.params.queryFilterType, want.params.queryFilterType);
}

// The crowd adds an agent as dtCrowd::addAgent does, into the same slot: on and off the mesh,
// into the lowest slot a removal freed, and on across the growths of the crowd's room.
TEST(AgentCrowd, AddsAgentsAsDetourDoesAndIntoTheSameSlots) {
    World world;
    const NavMesh& nav = navtest::buildYard(world);
    // Builds a mesh again from the yard's own sources and settings, because dtCrowd::init needs a
    // mutable dtNavMesh and both crowds must stand on the same one.
    NavMeshBuilder builder(nav.buildSettings());
    for (NavMeshSource* source : world.findObjectsOfType<NavMeshSource>()) {
        if (source->kind() == NavMeshSource::Kind::Walkable)
            builder.addWalkable(source->box());
        else
            builder.addObstacle(source->box());
    }
    DetourNavMeshPtr built = builder.build();
    ASSERT_TRUE(built);
    dtNavMesh& mesh = *built;
    AgentCrowd crowd(mesh, 0.5f);
    std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> detour(dtAllocCrowd(), &dtFreeCrowd);
    // Detour's room is fixed at init and addAgent returns -1 once it is full. The steps below end
    // with 254 agents alive, so 512 is never reached.
    ASSERT_TRUE(detour->init(512, 0.5f, &mesh));
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 4.0f;
    params.collisionQueryRange = 6.0f;
    params.pathOptimizationRange = 15.0f;
    Random::initState(21);
    std::vector<int> added;
    const auto add = [&](const Vector3& at) {
        const float pos[3] = {at.x, at.y, at.z};
        const int want = detour->addAgent(pos, &params);
        const int got = crowd.add(at, params);
        ASSERT_EQ(got, want);
        expectSameAgent(crowd.agent(got), *detour->getAgent(want));
        added.push_back(got);
    };
    struct Step {
        const char* what;
        int adds;
        bool offMesh;
        std::vector<int> removed;  // slots freed before the adds
    };
    // Slots follow from the lowest free one. The first two steps fill 0 to 94; the third frees
    // five and adds six, which go to 3, 7, 40, 41, 88 and then 95. In the fourth, slot 120 is not
    // yet in use, so the adds take 0 and then 96 to 154.
    const Step steps[] = {
        {"on the ground, past the first room", 90, false, {}},
        {"off the mesh", 5, true, {}},
        {"into the slots removals freed", 6, false, {3, 40, 41, 7, 88}},
        {"on across another growth", 60, false, {0, 120}},
        {"into room reserved ahead", 100, false, {5}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The reserving step is recognised by its 100 adds alone, here and after the adds, so
        // changing that number in the table would turn these checks off.
        if (step.adds == 100) {
            const int room = crowd.capacity() + 37;  // more than the adds need
            crowd.reserve(crowd.capacity() - 1);      // a smaller room changes nothing
            crowd.reserve(room);
            EXPECT_EQ(crowd.capacity(), room);
        }
        // Read after any reserve and before the adds, so that a later difference can only come
        // from growth.
        const int reserved = crowd.capacity();
        for (int slot : step.removed) {
            crowd.remove(slot);
            detour->removeAgent(slot);
        }
        for (int k = 0; k < step.adds; ++k)
            add(step.offMesh ? Vector3{200.0f + k, 0.0f, 0.0f}
                             : Vector3{Random::range(-14.0f, 14.0f), 0.0f,
                                       Random::range(-14.0f, 14.0f)});
        if (step.adds == 100) {
            EXPECT_EQ(crowd.capacity(), reserved) << "no growth past the room reserved";
        }
        // Every agent still the same after the growths moved them to a larger crowd.
        for (int slot = 0; slot < crowd.capacity() && slot < 512; ++slot)
            if (detour->getAgent(slot)->active) expectSameAgent(crowd.agent(slot), *detour->getAgent(slot));
    }
    EXPECT_GT(crowd.capacity(), 128);
}

}  // namespace
}  // namespace platform
