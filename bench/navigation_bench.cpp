// Cost of the navigation step (DetourCrowd's phases with the highest avoidance quality) per
// frame, for 100, 1,000 and 5,000 agents walking between random points of a 200 m x 200 m
// town; and for 3,000 and 10,000 agents, the engine's crowd update on 1, 2, 4 and 8 threads
// against dtCrowd::update itself on the same agents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/agent_crowd.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/threads/threads.hpp"

namespace {

using namespace platform;

constexpr float TownSize = 200.0f;
// Blocks times BlockPitch equals TownSize (10 x 20 = 200), so the grid covers the ground exactly;
// change the three together.
constexpr int Blocks = 10;           // blocks along each side
constexpr float BlockPitch = 20.0f;  // 12 m buildings, 8 m streets

void addBox(World& world, NavMeshSource::Kind kind, const Vector3& center, const Vector3& size) {
    auto& object =
        world.createGameObject(kind == NavMeshSource::Kind::Walkable ? "Ground" : "Building");
    object.transform().setPosition(center);
    auto& source = object.addComponent<NavMeshSource>();
    source.setKind(kind);
    source.setSize(size);
}

// Ground, a grid of buildings, and a few crates in the streets.
void buildTown(World& world) {
    // The ground is 0.2 thick and centred at -0.1, which puts its top at height 0, where the
    // buildings (6 high, centred at 3) stand.
    addBox(world, NavMeshSource::Kind::Walkable, {0, -0.1f, 0}, {TownSize, 0.2f, TownSize});
    for (int i = 0; i < Blocks; ++i)
        for (int j = 0; j < Blocks; ++j) {
            // The half shifts each building to the middle of its block: i = 0 gives -100 + 20 x
            // 0.5 = -90, and i = 9 gives 90.
            const float x = -TownSize / 2 + BlockPitch * (static_cast<float>(i) + 0.5f);
            const float z = -TownSize / 2 + BlockPitch * (static_cast<float>(j) + 0.5f);
            addBox(world, NavMeshSource::Kind::Obstacle, {x, 3, z}, {12, 6, 12});
            // A crate goes to 34 of the 100 blocks. x + 10 is the middle of the 8 m street, which
            // runs from x + 6 to x + 14.
            if ((i + j) % 3 == 0)
                addBox(world, NavMeshSource::Kind::Obstacle, {x + 10, 0.5f, z}, {1.5f, 1, 1.5f});
        }
    NavMesh::build(world);
}

// Draws points over the whole square until one has mesh within 1 m, so guesses deep inside a
// building are drawn again. It needs a mesh with walkable ground, or the loop does not end.
Vector3 randomStreetPoint(const NavMesh& mesh) {
    for (;;) {
        const Vector3 guess{Random::range(-TownSize / 2, TownSize / 2), 0.0f,
                            Random::range(-TownSize / 2, TownSize / 2)};
        NavMeshHit hit;
        if (mesh.samplePosition(guess, 1.0f, NavMesh::AllAreas, hit)) return hit.position;
    }
}

// simulatedOnly: the crowd's people, whose bodies root motion moves (agents do not move them).
// threads: the engine's; reference: dtCrowd::update steps the crowd instead.
void runTown(benchmark::State& state, bool simulatedOnly, int threads = 1, bool reference = false) {
    // The reset comes first so that it cannot undo the settings after it. Thread count and update
    // choice are set on every run, because the last benchmark's would otherwise stay; the fixed
    // seed gives each run the same sequence of draws.
    resetClassWideState();
    Threads::setCount(threads);
    AgentCrowd::setReferenceUpdate(reference);
    Random::initState(20240601);
    World world;
    buildTown(world);
    NavMesh& mesh = world.service<NavMesh>();
    std::vector<NavMeshAgent*> agents;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& object = world.createGameObject("Agent" + std::to_string(i));
        object.transform().setPosition(randomStreetPoint(mesh));
        auto& agent = object.addComponent<NavMeshAgent>();
        agent.setSpeed(simulatedOnly ? 4.0f : 1.4f);
        if (simulatedOnly) {
            agent.setUpdatePosition(false);
            agent.setAngularSpeed(20.0f);
            agent.setStoppingDistance(0.625f);
            agent.setBaseOffset(-0.1f);
        }
        agent.setDestination(randomStreetPoint(mesh));
        agents.push_back(&agent);
    }
    // Keeps the whole crowd walking: an agent within 1 m of its goal gets a new one. Agents whose
    // path is still pending are passed over, as they have no settled distance yet.
    auto sendArrivedOn = [&] {
        for (auto* agent : agents)
            if (!agent->pathPending() && agent->remainingDistance() < 1.0f)
                agent->setDestination(randomStreetPoint(mesh));
    };
    // Warm-up outside the timed loop, so the first burst of path requests and the start from rest
    // are not measured.
    for (int frame = 0; frame < 60; ++frame) {
        sendArrivedOn();
        world.step();
    }
    // The timed part includes choosing new destinations as well as the step itself.
    for (auto _ : state) {
        sendArrivedOn();
        world.step();
    }
    // The mesh's own agent count stands beside the number of agents on the mesh, so a run in which
    // some lost the mesh shows in the figures.
    state.counters["agents"] = static_cast<double>(mesh.agentCount());
    state.counters["on_mesh"] = static_cast<double>(
        std::count_if(agents.begin(), agents.end(), [](auto* a) { return a->isOnNavMesh(); }));
}

void AgentsMovingTheirBodies(benchmark::State& state) { runTown(state, false); }
void AgentsUnderRootMotion(benchmark::State& state) { runTown(state, true); }
void CrowdOnThreads(benchmark::State& state) {
    runTown(state, true, static_cast<int>(state.range(1)));
}
void CrowdByDetourCrowd(benchmark::State& state) { runTown(state, true, 1, true); }

// Each iteration times the whole round: the reset, making the boxes, building the mesh and
// destroying the World at the end of the body.
void MeshBuild(benchmark::State& state) {
    for (auto _ : state) {
        resetClassWideState();
        World world;
        buildTown(world);
        benchmark::DoNotOptimize(world.service<NavMesh>().hasSettings());
    }
}

}  // namespace

BENCHMARK(AgentsMovingTheirBodies)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AgentsUnderRootMotion)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdByDetourCrowd)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
// The product gives eight runs, each crowd size with each thread count. Wall time is used because
// the main thread's processor time would leave out work done on other threads.
BENCHMARK(CrowdOnThreads)
    ->ArgsProduct({{3000, 10000}, {1, 2, 4, 8}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(MeshBuild)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
