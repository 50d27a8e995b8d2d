// The default town with 60, 300, 1,000 and 3,000 citizens: simulated seconds per wall second
// and peak memory once the whole starting population is out, and the cost of one behaviour
// tick against the population size.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace {

using namespace platform;

constexpr double kChunk = 10.0;  // game seconds per measured iteration

// Peak resident memory of the process so far (VmHWM), in megabytes.
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

// The town with its starting population all out: the population file's quantity is
// replaced once the factory has started, before its second citizen appears.
std::unique_ptr<World> town(int citizens) {
    crowd::resetClassWideState();
    crowd::registerComponentTypes();
    Random::initState(1);
    auto world = std::make_unique<World>();
    world->setFrameStep(1.0f / 60.0f);
    world->sceneManager().loadScene("Town");
    world->step();
    crowd::CitizenFactory::quantity_Production = citizens;
    // One citizen every 0.05 s, then a second for the last ones to settle.
    world->runFor(citizens * 0.05 + 1.0);
    return world;
}

int living() {
    int n = 0;
    for (const auto& c : crowd::CitizenFactory::listaGajos)
        if (c && c->iEstado == crowd::GajoCitizen::GajoState::VIVO) ++n;
    return n;
}

void BM_TownSimulation(benchmark::State& state) {
    auto world = town(static_cast<int>(state.range(0)));
    for (auto _ : state) world->runFor(kChunk);
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(kChunk * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["alive"] = living();
}
BENCHMARK(BM_TownSimulation)
    ->Arg(60)->Arg(300)->Arg(1000)->Arg(3000)
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One behaviour tick of one citizen, the citizens taken in turn.
void BM_BehaviourTick(benchmark::State& state) {
    auto world = town(static_cast<int>(state.range(0)));
    std::vector<crowd::BehaviorAI*> engines;
    for (const auto& c : crowd::CitizenFactory::listaGajos)
        if (c && c->behavior) engines.push_back(c->behavior.get());
    if (engines.empty()) {
        state.SkipWithError("the town has no citizen");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        engines[next]->processBehavior();
        next = (next + 1) % engines.size();
    }
    state.counters["citizens"] = static_cast<double>(engines.size());
}
BENCHMARK(BM_BehaviourTick)->Arg(60)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
