// The whole crowd against a bare DetourCrowd update of as many agents on the same mesh, in
// the same process: milliseconds per frame of each, their ratio, simulated seconds per wall
// second and memory per citizen, for 60 to 10,000 citizens: up to 3,000 in the default town,
// from 3,000 in the generated city, each scene with its own population. Beside each speed,
// the links, trades and matings per game minute of the crowd it timed: a crowd that does
// not socialise gives no speed figure. tools/bench_table turns the JSON output into the
// README's table.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/crowded_world.hpp"
#include "crowd/behaviour/sensing_prepass.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_builder.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/threads/threads.hpp"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// The engine's thread counts measured; the bare DetourCrowd always runs on one.
const std::vector<std::int64_t> kThreads = {1, 2, 4, 8};

// The scenes measured: the default town, and the generated city for the big crowds.
const char* const kScenes[] = {"Town", "City"};

// Game seconds run before the frames measured: every citizen has had its first ticks (the
// first comes a second after it is made) and the crowd is about its business.
constexpr double kWarmUp = 2.0;

// Frames measured (after the warm-up): fewer for the big crowds, which are slower, but a
// second of game time at least. A crowd made at once ticks in step (every citizen's dispatch
// loop began in the same frame), so a shorter window would catch a tick of everyone or none.
// FOLKVALE_BENCH_FRAMES=N measures N frames of every case instead (to profile one).
int framesFor(int citizens) {
    if (const char* frames = std::getenv("FOLKVALE_BENCH_FRAMES"); frames && std::atoi(frames) > 0)
        return std::atoi(frames);
    return citizens <= 300 ? 120 : 60;
}


std::mt19937 bareRandom;
float bareDraw() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(bareRandom); }

// DetourCrowd as it comes, on a mesh built by the engine's builder from the world's sources,
// its agents set as the crowd's are (radius 0.5, speed 4, acceleration 8, the best avoidance),
// starting and heading at random walkable points and sent on again on arrival.
class BareDetourCrowd {
  public:
    BareDetourCrowd(World& world, int agents) {
        const NavMesh& engineMesh = world.service<NavMesh>();
        NavMeshBuilder builder(engineMesh.buildSettings());
        for (NavMeshSource* source : world.findObjectsOfType<NavMeshSource>()) {
            if (!source->enabled()) continue;
            if (source->kind() == NavMeshSource::Kind::Walkable)
                builder.addWalkable(source->box());
            else
                builder.addObstacle(source->box());
        }
        mesh_ = builder.build();
        query_ = dtAllocNavMeshQuery();
        crowd_ = dtAllocCrowd();
        if (!mesh_ || !query_ || !crowd_ || dtStatusFailed(query_->init(mesh_.get(), 2048)) ||
            !crowd_->init(agents, std::max(engineMesh.buildSettings().agentRadius, 1.0f),
                          mesh_.get()))
            return;
        dtObstacleAvoidanceParams best = *crowd_->getObstacleAvoidanceParams(3);
        best.velBias = 0.5f;
        best.adaptiveDivs = 7;
        best.adaptiveRings = 3;
        best.adaptiveDepth = 3;
        crowd_->setObstacleAvoidanceParams(3, &best);
        bareRandom.seed(20240601);
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 4.0f;
        p.collisionQueryRange = 12.0f * p.radius;
        p.pathOptimizationRange = 30.0f * p.radius;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 3;
        for (int i = 0; i < agents; ++i) {
            dtPolyRef polygon = 0;
            float start[3];
            if (dtStatusFailed(
                    query_->findRandomPoint(&filter_, bareDraw, &polygon, start)))
                continue;
            const int index = crowd_->addAgent(start, &p);
            if (index >= 0) sendOn(index);
        }
        ready_ = true;
    }
    ~BareDetourCrowd() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
    }
    BareDetourCrowd(const BareDetourCrowd&) = delete;
    BareDetourCrowd& operator=(const BareDetourCrowd&) = delete;

    bool ready() const { return ready_; }
    int agents() const { return crowd_->getAgentCount(); }

    void update() {
        for (int i = 0; i < crowd_->getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(i);
            if (a->active && a->targetState == DT_CROWDAGENT_TARGET_VALID &&
                dtVdist2D(a->npos, a->targetPos) < 1.0f)
                sendOn(i);
        }
        crowd_->update(kFrame, nullptr);
    }

  private:
    void sendOn(int index) {
        dtPolyRef polygon = 0;
        float target[3];
        if (dtStatusSucceed(query_->findRandomPoint(&filter_, bareDraw, &polygon, target)))
            crowd_->requestMoveTarget(index, polygon, target);
    }

    DetourNavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    bool ready_ = false;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each iteration is one frame of the whole crowd, then one bare update of as many agents.
void BM_CrowdAgainstDetour(benchmark::State& state) {
    const int citizens = static_cast<int>(state.range(0));
    platform::Threads::setCount(static_cast<int>(state.range(1)));
    const double heapBefore = bench_support::heapBytes();
    auto world = bench_support::crowdedWorld(kScenes[state.range(2)], citizens, kWarmUp);
    const double heapAfter = bench_support::heapBytes();
    const int agents = world->service<NavMesh>().agentCount();
    BareDetourCrowd bare(*world, agents);
    if (!bare.ready()) {
        state.SkipWithError("the bare DetourCrowd could not be made on the scene's mesh");
        return;
    }
    double whole = 0.0;
    double reference = 0.0;
    bench_support::SocialCount social;
    const auto& prepass = world->service<crowd::SensingPrepass>();
    const std::size_t preparedBefore = prepass.preparedInAll();
    const std::size_t takenBefore = prepass.takenInAll();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world->step();
        const auto t1 = Clock::now();
        bare.update();
        const auto t2 = Clock::now();
        whole += seconds(t1 - t0);
        reference += seconds(t2 - t1);
        state.SetIterationTime(seconds(t1 - t0));
    }
    const auto frames = static_cast<double>(state.iterations());
    const folkvale::IntervalCounts events = social.take();
    const double gameMinutes = frames * kFrame / 60.0;
    int alive = 0;
    for (const auto& c : crowd::CitizenFactory::listaGajos)
        if (c && c->iEstado == crowd::GajoCitizen::GajoState::VIVO) ++alive;
    state.counters["citizens"] = citizens;
    state.counters["agents"] = agents;
    state.counters["bare_agents"] = bare.agents();
    state.counters["alive"] = alive;
    state.counters["threads"] = static_cast<double>(state.range(1));
    state.counters["city"] = static_cast<double>(state.range(2));
    state.counters["crowd_ms"] = 1000.0 * whole / frames;
    state.counters["detour_ms"] = 1000.0 * reference / frames;
    state.counters["ratio"] = reference > 0.0 ? whole / reference : 0.0;
    state.counters["sim_s_per_wall_s"] = whole > 0.0 ? frames * kFrame / whole : 0.0;
    state.counters["KB_per_citizen"] = (heapAfter - heapBefore) / 1024.0 / citizens;
    // How many ticks' scans were worked out ahead, and the share of those the ticks took.
    const auto prepared = static_cast<double>(prepass.preparedInAll() - preparedBefore);
    state.counters["scans_prepared_per_frame"] = prepared / frames;
    state.counters["scans_taken_share"] =
        prepared > 0.0 ? static_cast<double>(prepass.takenInAll() - takenBefore) / prepared : 0.0;
    state.counters["links_per_min"] = events.linksStarted / gameMinutes;
    state.counters["trades_per_min"] = events.trades / gameMinutes;
    state.counters["matings_per_min"] = events.matings / gameMinutes;
    const bool living = events.linksStarted + events.trades + events.matings > 0;
    state.counters["living"] = living ? 1 : 0;
    if (!living)
        state.SetLabel("the crowd did not socialise while timed: no speed figure");
}

void registerAll() {
    const std::pair<int, int> sizes[] = {{60, 0},   {300, 0},  {1000, 0},
                                         {3000, 0}, {3000, 1}, {10000, 1}};
    for (const auto& [citizens, scene] : sizes) {
        auto* b = benchmark::RegisterBenchmark("BM_CrowdAgainstDetour", BM_CrowdAgainstDetour);
        for (const std::int64_t threads : kThreads) b->Args({citizens, threads, scene});
        b->ArgNames({"citizens", "threads", "city"})
            ->Iterations(framesFor(citizens))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
