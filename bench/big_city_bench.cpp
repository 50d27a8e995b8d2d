// A city of 100,000 citizens: a town 2 km across made by the city generator (50 blocks a
// side, 289 plazas with an anchor each, room round them for the crowd), its own population
// spread over its plazas. Times the scene's set-up (the mesh build among it), the making of
// the whole crowd at once and frames of it on the engine's threads, and gives beside the
// speed the links, trades and matings per game minute of the crowd it timed, and its heap
// bytes per citizen. One run: the figures are seconds and milliseconds of a crowd too big for
// repetitions. FOLKVALE_BENCH_FRAMES sets the frames timed (default 60, a second of game
// time), FOLKVALE_BENCH_WARMUP the game seconds run before them (default 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "bench/support/crowded_world.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/threads/threads.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSide = 2000.0;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double fromEnvironment(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && std::atof(value) > 0.0 ? std::atof(value) : fallback;
}

void BM_BigCity(benchmark::State& state) {
    const int citizens = static_cast<int>(state.range(0));
    platform::Threads::setCount(static_cast<int>(state.range(1)));
    const int frames = static_cast<int>(fromEnvironment("FOLKVALE_BENCH_FRAMES", 60));
    const double warmUp = fromEnvironment("FOLKVALE_BENCH_WARMUP", 2.0);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto world = bench_support::emptyGeneratedCity(kSide, citizens);
        const auto t1 = Clock::now();
        const double heapBefore = bench_support::heapBytes();
        bench_support::populate(*world, citizens);
        const auto t2 = Clock::now();
        const double heapMade = bench_support::heapBytes();
        world->runFor(warmUp);
        const auto t3 = Clock::now();
        bench_support::SocialCount social;
        double whole = 0.0;
        for (int f = 0; f < frames; ++f) {
            const auto a = Clock::now();
            world->step();
            whole += seconds(Clock::now() - a);
        }
        const folkvale::IntervalCounts events = social.take();
        const double gameMinutes = frames * kFrame / 60.0;
        int alive = 0;
        for (const auto& c : crowd::CitizenFactory::listaGajos)
            if (c && c->iEstado == crowd::GajoCitizen::GajoState::VIVO) ++alive;
        state.SetIterationTime(whole);
        state.counters["citizens"] = citizens;
        state.counters["alive"] = alive;
        state.counters["agents"] = world->service<platform::NavMesh>().agentCount();
        state.counters["threads"] = static_cast<double>(state.range(1));
        state.counters["setup_s"] = seconds(t1 - t0);
        state.counters["make_s"] = seconds(t2 - t1);
        state.counters["warmup_s"] = seconds(t3 - t2);
        state.counters["KB_per_citizen_made"] = (heapMade - heapBefore) / 1024.0 / citizens;
        state.counters["crowd_ms"] = 1000.0 * whole / frames;
        state.counters["sim_s_per_wall_s"] = whole > 0.0 ? frames * kFrame / whole : 0.0;
        state.counters["links_per_min"] = events.linksStarted / gameMinutes;
        state.counters["trades_per_min"] = events.trades / gameMinutes;
        state.counters["matings_per_min"] = events.matings / gameMinutes;
        const bool living = events.linksStarted + events.trades + events.matings > 0;
        state.counters["living"] = living ? 1 : 0;
        if (!living) state.SetLabel("the crowd did not socialise while timed: no speed figure");
    }
}

BENCHMARK(BM_BigCity)
    ->Args({100000, 8})
    ->ArgNames({"citizens", "threads"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
