// The folkvale program itself, interrupted: its exit status and what it says.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <nlohmann/json.hpp>

#include "apps/folkvale/assets_overlay.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/stop_request.hpp"
#include "support/pending_signal.hpp"

namespace {

namespace fs = std::filesystem;

TEST(InterruptedProgramTest, SimulateStopsWithTheSignalsStatusAndALineSayingSo) {
    for (const auto& c : testing_support::stopSignals()) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const auto scene = dir.write("Yard.json", folkvale_test::yardScene(6));
        const auto population = dir.write("yard.xml", folkvale_test::yardPopulation(6));
        const fs::path report = dir.path() / "report";
        const testing_support::Exit e = testing_support::runWithPendingSignal(
            FOLKVALE_PROGRAM,
            {"simulate", "--scene", scene.string(), "--population", population.string(),
             "--minutes", "60", "--report", report.string(), "--quiet"},
            c.signal, dir.path());
        EXPECT_EQ(e.status, c.status) << e.err;
        EXPECT_EQ(e.err.rfind("folkvale simulate: interrupted by " + c.name + " at ", 0), 0u)
            << e.err;
        EXPECT_NE(e.err.find("covers the time run"), std::string::npos) << e.err;
        std::ifstream in(report / "summary.json");
        ASSERT_TRUE(in);
        const auto summary = nlohmann::json::parse(in);
        EXPECT_EQ(summary["interrupted"], true);
        EXPECT_LT(summary["game_seconds"].get<double>(), 3600.0);
    }
}

// The window ends on a signal as simulate does: the report marked, the signal's status.
TEST(InterruptedProgramTest, ViewStopsWithTheSignalsStatusAndAMarkedReport) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The viewer runs with the leak checker off, as the window tests do: Mesa's driver and the
    // font libraries keep allocations for the process's life, the driver's stacks unreadable
    // once it is unloaded. AddressSanitizer's other checks still apply.
    struct LeaksUnchecked {
        LeaksUnchecked() {
            if (const char* options = std::getenv("ASAN_OPTIONS")) {
                had = true;
                kept = options;
            }
            ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        }
        ~LeaksUnchecked() { had ? ::setenv("ASAN_OPTIONS", kept.c_str(), 1) : ::unsetenv("ASAN_OPTIONS"); }
        bool had = false;
        std::string kept;
    } leaksUnchecked;
    for (const auto& c : testing_support::stopSignals()) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const auto scene = dir.write("Yard.json", folkvale_test::yardScene(6));
        const auto population = dir.write("yard.xml", folkvale_test::yardPopulation(6));
        const fs::path report = dir.path() / "report";
        const testing_support::Exit e = testing_support::runWithPendingSignal(
            FOLKVALE_PROGRAM,
            {"view", "--scene", scene.string(), "--population", population.string(), "--minutes", "60",
             "--frames", "100000", "--report", report.string(), "--quiet"},
            c.signal, dir.path());
        if (e.err.find("this build has no window") != std::string::npos) GTEST_SKIP() << e.err;
        EXPECT_EQ(e.status, c.status) << e.err;
        EXPECT_EQ(e.err.rfind("folkvale view: interrupted by " + c.name + " at ", 0), 0u) << e.err;
        std::ifstream in(report / "summary.json");
        ASSERT_TRUE(in) << e.err;
        const auto summary = nlohmann::json::parse(in);
        EXPECT_EQ(summary["interrupted"], true);
        EXPECT_EQ(summary["interrupted_by"], c.name);
    }
    ::unsetenv("SDL_VIDEODRIVER");
}

// A second Ctrl-C ends the program at once; the run's temporary assets folder goes with it.
TEST(InterruptedProgramTest, ASecondSignalLeavesNoTemporaryAssetsBehind) {
    testing_support::TempDir dir;
    const fs::path named = dir.path() / "overlay.txt";
    const auto assets = platform::Resources::assetsRoot();
    EXPECT_EXIT(
        {
            const platform::StopRequest stop;
            folkvale::AssetsOverlay overlay;
            std::string error;
            if (!overlay.create(assets, folkvale_test::yardPopulation(2), error)) std::_Exit(3);
            std::ofstream(named) << overlay.root().string();
            std::raise(SIGINT);  // noted: the run would stop at the end of its frame
            std::raise(SIGINT);  // ends the program
            std::_Exit(4);
        },
        testing::KilledBySignal(SIGINT), "");
    std::ifstream in(named);
    std::string root;
    std::getline(in, root);
    ASSERT_FALSE(root.empty());
    EXPECT_FALSE(fs::exists(root)) << root;
}

}  // namespace
