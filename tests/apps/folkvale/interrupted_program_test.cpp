// The folkvale program itself, interrupted: its exit status and what it says.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/folkvale/assets_overlay.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/stop_request.hpp"
#include "support/pending_signal.hpp"

namespace {

namespace fs = std::filesystem;

// An hour of the yard (COMMAND and its options first) with the signal already pending; the
// report goes to DIR/report.
testing_support::Exit interruptedYard(std::vector<std::string> args, int signal,
                                      const testing_support::TempDir& dir) {
    const auto scene = dir.write("Yard.json", folkvale_test::yardScene(6));
    const auto population = dir.write("yard.xml", folkvale_test::yardPopulation(6));
    args.insert(args.end(), {"--scene", scene.string(), "--population", population.string(), "--minutes",
                             "60", "--report", (dir.path() / "report").string(), "--quiet"});
    return testing_support::runWithPendingSignal(FOLKVALE_PROGRAM, args, signal, dir.path());
}

TEST(InterruptedProgramTest, SimulateStopsWithTheSignalsStatusAndALineSayingSo) {
    for (const auto& c : testing_support::stopSignals()) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path report = dir.path() / "report";
        const testing_support::Exit e = interruptedYard({"simulate"}, c.signal, dir);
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

// An environment variable set for the programs a test starts, put back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) before_ = v;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const std::optional<std::string>& before() const { return before_; }

private:
    const char* name_;
    std::optional<std::string> before_;
};

// The window ends on a signal as simulate does: the report marked, the signal's status.
TEST(InterruptedProgramTest, ViewStopsWithTheSignalsStatusAndAMarkedReport) {
    const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    // The GL driver and the fonts leave allocations behind at the end of a program of their
    // own; the view's own code is leak-checked by the viewer's tests, in their process.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const ScopedEnv leaks("ASAN_OPTIONS", sanitizer ? std::string(sanitizer) + ":detect_leaks=0" : "detect_leaks=0");
    for (const auto& c : testing_support::stopSignals()) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path report = dir.path() / "report";
        const testing_support::Exit e = interruptedYard({"view", "--frames", "100000"}, c.signal, dir);
        if (e.err.find("this build has no window") != std::string::npos) GTEST_SKIP() << e.err;
        EXPECT_EQ(e.status, c.status) << e.err;
        EXPECT_EQ(e.err.rfind("folkvale view: interrupted by " + c.name + " at ", 0), 0u) << e.err;
        std::ifstream in(report / "summary.json");
        ASSERT_TRUE(in) << e.err;
        const auto summary = nlohmann::json::parse(in);
        EXPECT_EQ(summary["interrupted"], true);
        EXPECT_EQ(summary["interrupted_by"], c.name);
    }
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
