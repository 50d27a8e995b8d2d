// The default town with 60, 300, 1,000 and 3,000 citizens: simulated seconds per wall second
// and peak memory once the whole starting population is out, the same with the event log
// listening, and the cost of one behaviour tick against the population size.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/crowded_world.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/world.hpp"

namespace {

using namespace platform;

// Game seconds per measured iteration: shorter for the big towns, which run slower.
double chunkFor(int citizens) {
    if (citizens <= 300) return 10.0;
    return citizens <= 1000 ? 2.0 : 0.5;
}

// A memory figure of the process from /proc/self/status ("VmHWM:" the peak resident size,
// "VmRSS:" the current one), in megabytes.
double megabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0.0;
}

std::unique_ptr<World> town(int citizens) { return bench_support::crowdedWorld("Town", citizens); }

int living() {
    int n = 0;
    for (const auto& c : crowd::CitizenFactory::listaGajos)
        if (c && c->iEstado == crowd::GajoCitizen::GajoState::VIVO) ++n;
    return n;
}

// The towns run from small to big, so the process's peak is the current town's.
void BM_TownSimulation(benchmark::State& state) {
    const int citizens = static_cast<int>(state.range(0));
    auto world = town(citizens);
    const double chunk = chunkFor(citizens);
    for (auto _ : state) world->runFor(chunk);
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(
        chunk * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = megabytes("VmHWM:");
    state.counters["rss_MB"] = megabytes("VmRSS:");
    state.counters["alive"] = living();
}
BENCHMARK(BM_TownSimulation)
    ->Arg(60)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same town with a listener on the crowd's event stream that formats every event as an
// events.csv row (into memory, so the disk is not measured): the cost of the event log
// against BM_TownSimulation's figures.
void BM_TownSimulationWithEvents(benchmark::State& state) {
    const int citizens = static_cast<int>(state.range(0));
    auto world = town(citizens);
    std::string rows;
    std::int64_t events = 0;
    crowd::CrowdEvents::Subscription listener([&rows, &events](const crowd::CrowdEvent& e) {
        rows += fmt::format("{:.3f},{},{},{},{},{},{:.3f},{:.3f},{:.3f},{:.3f},{}\n", e.gameTime,
                            e.frame, crowd::eventKindName(e.kind), e.citizen, e.other, e.worker,
                            e.position.x, e.position.y, e.position.z, e.amount, e.detail);
        if (rows.size() > (1u << 20)) rows.clear();
        ++events;
    });
    const double chunk = chunkFor(citizens);
    for (auto _ : state) world->runFor(chunk);
    const double simulated = chunk * static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["events_per_sim_s"] = static_cast<double>(events) / simulated;
}
BENCHMARK(BM_TownSimulationWithEvents)
    ->Arg(60)
    ->Arg(300)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
