// The frame's parts that run on the engine's threads, each alone, on the crowd scenes: the
// navigation step (the crowd update and the agents' bookkeeping around it) and the
// animators' step, in milliseconds per frame for 1, 2, 4 and 8
// threads, so their scaling shows apart from the rest of the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/support/crowded_world.hpp"
#include "platform/anim/animation_system.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/threads/threads.hpp"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kScenes[] = {"Town", "City"};

// One world per size, kept for every thread count: the big ones take long to fill.
World& worldFor(int citizens, int scene) {
    static std::unique_ptr<World> world;
    static std::pair<int, int> made{-1, -1};
    if (made != std::pair{citizens, scene}) {
        world.reset();
        world = bench_support::crowdedWorld(kScenes[scene], citizens);
        made = {citizens, scene};
    }
    return *world;
}

void BM_NavigationStep(benchmark::State& state) {
    World& world = worldFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    Threads::setCount(static_cast<int>(state.range(1)));
    NavMesh& navigation = world.service<NavMesh>();
    for (auto _ : state) navigation.afterUpdate(kFrame);
    state.counters["agents"] = navigation.agentCount();
}

void BM_Animators(benchmark::State& state) {
    World& world = worldFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    Threads::setCount(static_cast<int>(state.range(1)));
    AnimationSystem& animation = world.service<AnimationSystem>();
    for (auto _ : state) animation.animate(kFrame);
    state.counters["animators"] = static_cast<double>(animation.animatorCount());
}

// What handing work to the threads costs by itself: one parallel run over as many items as
// the big crowd has agents, doing nothing.
void BM_EmptyParallelRun(benchmark::State& state) {
    Threads::setCount(static_cast<int>(state.range(0)));
    std::vector<int> touched(10000);
    for (auto _ : state) {
        Threads::forRanges(
            static_cast<int>(touched.size()),
            [&](int begin, int end, int) {
                for (int i = begin; i < end; ++i) ++touched[static_cast<std::size_t>(i)];
            },
            16);
        benchmark::DoNotOptimize(touched.data());
    }
}
BENCHMARK(BM_EmptyParallelRun)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool registered = [] {
    const std::pair<int, int> sizes[] = {{1000, 0}, {3000, 1}, {10000, 1}};
    for (const auto& [citizens, scene] : sizes) {
        for (auto* body : {&BM_NavigationStep, &BM_Animators}) {
            auto* b = benchmark::RegisterBenchmark(
                body == &BM_NavigationStep ? "BM_NavigationStep" : "BM_Animators", body);
            for (const std::int64_t threads : {1, 2, 4, 8}) b->Args({citizens, threads, scene});
            b->ArgNames({"citizens", "threads", "city"})
                ->Iterations(citizens >= 10000 ? 20 : 60)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
