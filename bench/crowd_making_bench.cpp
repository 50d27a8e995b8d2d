// Making and destroying a big crowd: wall seconds to place the starting population of 3,000
// and 10,000 citizens, and to destroy the world they live in after a few frames. One
// iteration each: the figures are seconds, not microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/support/crowded_world.hpp"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kScenes[] = {"Town", "City"};
// Frames run between making and destroying, so every citizen has started its routines.
constexpr int kFramesBetween = 3;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_MakeAndDestroyCrowd(benchmark::State& state) {
    const int citizens = static_cast<int>(state.range(0));
    double making = 0.0;
    double destroying = 0.0;
    for (auto _ : state) {
        auto world = bench_support::emptyTown(kScenes[state.range(1)]);
        const auto t0 = Clock::now();
        bench_support::populate(*world, citizens);
        const auto t1 = Clock::now();
        world->runFrames(kFramesBetween);
        const auto t2 = Clock::now();
        world.reset();
        const auto t3 = Clock::now();
        making += seconds(t1 - t0);
        destroying += seconds(t3 - t2);
        state.SetIterationTime(seconds(t1 - t0) + seconds(t3 - t2));
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["citizens"] = citizens;
    state.counters["make_s"] = making / runs;
    state.counters["destroy_s"] = destroying / runs;
}

BENCHMARK(BM_MakeAndDestroyCrowd)
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->Args({10000, 1})
    ->ArgNames({"citizens", "city"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
