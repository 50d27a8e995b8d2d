// The game window's frame time at 960 by 600 with the city drawn (level 1, on foot, the
// scenery, shadows, sky and fog), with its pedestrians at the Medium quality and without
// them, and in the arena: one World step and one drawn frame per iteration. Under Xvfb this is Mesa's software OpenGL (llvmpipe); 60 frames a second
// needs under 16.7 ms. Run with a display: xvfb-run -a build/release/bench/bench_window_frame_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "apps/rooster/game_session.hpp"
#include "apps/rooster/game_window.hpp"
#include "game/class_wide.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/quality_settings.hpp"

namespace {

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The scene as its file has it, or without its population manager (no crowd).
bool open(rooster::GameSession& session, const std::string& scene, bool crowd, std::string& error) {
    if (crowd) return session.start(scene, error);
    const auto file = platform::Resources::findFile("scenes/" + scene, {".json"});
    const auto text = platform::Resources::readFile(file, error);
    if (!text) return false;
    std::vector<std::string> problems;
    auto description = platform::SceneDescription::parse(*text, file.string(), problems);
    if (!description || !problems.empty()) {
        error = problems.empty() ? "cannot read " + file.string() : problems.front();
        return false;
    }
    std::erase_if(description->objects, [](const platform::ObjectDescription& o) {
        return std::any_of(o.components.begin(), o.components.end(),
                           [](const auto& c) { return c.type == "PopulationManager"; });
    });
    session.world().sceneManager().load(*description);
    return true;
}

void frames(benchmark::State& state, const std::string& scene, bool crowd, int settleFrames) {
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
        // The game's Medium (the crowd's share of walkers follows it).
        platform::QualitySettings::setQualityLevel(3);
        std::string error;
        if (!open(session, scene, crowd, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        session.runFrames(settleFrames);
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

// Ten game seconds first: the city's starting population comes one citizen every 0.05 s.
void BM_CityFrame(benchmark::State& state) { frames(state, "Gameplay", true, 600); }
void BM_CityFrameWithoutCrowd(benchmark::State& state) { frames(state, "Gameplay", false, 600); }
void BM_ArenaFrame(benchmark::State& state) { frames(state, "Gameplayfighting", true, 0); }

}  // namespace

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityFrameWithoutCrowd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
