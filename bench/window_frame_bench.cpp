// The game window's frame time at 960 by 600 with the city drawn (level 1, on foot, the
// scenery, shadows, sky and fog), and in the arena: one World step and one drawn frame per
// iteration. Under Xvfb this is Mesa's software OpenGL (llvmpipe); 60 frames a second
// needs under 16.7 ms. Run with a display: xvfb-run -a build/release/bench/bench_window_frame_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "apps/rooster/game_session.hpp"
#include "apps/rooster/game_window.hpp"
#include "game/class_wide.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"

namespace {

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void frames(benchmark::State& state, const std::string& scene) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (xvfb-run -a ...)");
        return;
    }
    const auto data = std::filesystem::temp_directory_path() / "folkvale-window-frame-bench";
    std::filesystem::remove_all(data);
    game::resetClassWideState();
    {
        rooster::GameSession session(data, 1);
        platform::FrontEndOptions options;
        options.width = 960;
        options.height = 600;
        options.visible = false;
        options.frames = 1;  // no pacing to the display
        rooster::GameWindow window(session, options);
        if (!window.isOpen()) {
            state.SkipWithError("no window could be opened");
            return;
        }
        platform::Prefs::setInt(game::StoredKeys::UnlockedLevels, 1);
        // The arena with its opponent in it, as a fight has it.
        platform::Prefs::setString("BrazilRooster", "BrazilRooster");
        std::string error;
        if (!session.start(scene, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 30; ++i) window.frame();  // uploads and first frames
        const double before = processSeconds();
        for (auto _ : state) benchmark::DoNotOptimize(window.frame());
        // The processor time of every thread a frame (the software rasteriser's among them):
        // what a frame costs, whatever else the machine runs meanwhile.
        state.counters["cpu_ms_all_threads"] = benchmark::Counter(
            (processSeconds() - before) * 1000.0 / static_cast<double>(state.iterations()));
    }
    game::resetClassWideState();
    std::filesystem::remove_all(data);
}

void BM_CityFrame(benchmark::State& state) { frames(state, "Gameplay"); }
void BM_ArenaFrame(benchmark::State& state) { frames(state, "Gameplayfighting"); }

}  // namespace

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
