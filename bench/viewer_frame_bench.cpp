// The town viewer's frame time at 960 by 600 over City with 1,000 and 10,000 citizens, as
// `folkvale view` shows it: every citizen a posed person near the camera and a marker far
// off, one instanced draw call a kind of model. "Paused" draws the standing crowd (the
// frame time of drawing it); "Live" also steps the crowd one frame at 1x, as the window
// does. Under Xvfb this is Mesa's software OpenGL (llvmpipe); 30 frames a second needs
// under 33 ms. Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/release/bench/bench_viewer_frame_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/view/town_viewer.hpp"
#include "crowd/class_wide.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/scene_renderer.hpp"

namespace {

void frames(benchmark::State& state, bool live) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (xvfb-run -a ...)");
        return;
    }
    const int citizens = static_cast<int>(state.range(0));
    const auto report = std::filesystem::temp_directory_path() / "folkvale-viewer-frame-bench";
    std::filesystem::remove_all(report);
    folkvale::SimulateOptions options;
    options.scene = "City";
    options.citizens = citizens;
    options.spawnAtOnce = true;
    options.quiet = true;
    options.events = false;
    options.minutes = 600.0;
    options.report = report.string();
    std::ostringstream out;
    std::string error;
    {
        folkvale::Simulation run(options, out, false);
        if (!run.prepare(error) || !run.start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        platform::FrontEndOptions window;
        window.width = 960;
        window.height = 600;
        window.visible = false;
        window.frames = 1;  // no pacing to the display
        window.sound = false;
        folkvale::TownViewer viewer(run, window.width, window.height);
        platform::FrontEnd frontEnd(*run.world(), window);
        if (!frontEnd.isOpen()) {
            state.SkipWithError("no window could be opened");
            return;
        }
        frontEnd.setClient(&viewer);
        // The whole crowd out and walking, models uploaded.
        for (int i = 0; i < 30; ++i) frontEnd.frame();
        viewer.speed().setPaused(!live);
        for (int i = 0; i < 5; ++i) frontEnd.frame();
        for (auto _ : state) benchmark::DoNotOptimize(frontEnd.frame());
        const auto& drawn = frontEnd.sceneRenderer()->lastFrame();
        state.counters["draw_calls"] = drawn.drawCalls;
        state.counters["copies"] = drawn.copies;
        state.counters["markers"] = drawn.distant;
        run.finish(error);
    }
    crowd::resetClassWideState();
    std::filesystem::remove_all(report);
}

void BM_ViewerFramePaused(benchmark::State& state) { frames(state, false); }
void BM_ViewerFrameLive(benchmark::State& state) { frames(state, true); }

}  // namespace

BENCHMARK(BM_ViewerFramePaused)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ViewerFrameLive)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

BENCHMARK_MAIN();
