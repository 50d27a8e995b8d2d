// The folkvale program itself, interrupted: its exit status and what it says.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>

#include "folkvale_test_support.hpp"
#include "support/pending_signal.hpp"

namespace {

namespace fs = std::filesystem;

TEST(InterruptedProgramTest, SimulateStopsWithTheSignalsStatusAndALineSayingSo) {
    // Each entry pairs a signal with the exit status the program must end with and the name its
    // message must carry.
    for (const auto& c : testing_support::stopSignals()) {
        SCOPED_TRACE(c.name);
        // A new folder for each signal, so that a report left by one run cannot pass for the
        // report of the next.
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
        // rfind with position 0 matches at the start alone: the interruption must be the first
        // thing on the error stream.
        EXPECT_EQ(e.err.rfind("folkvale simulate: interrupted by " + c.name + " at ", 0), 0u)
            << e.err;
        EXPECT_NE(e.err.find("covers the time run"), std::string::npos) << e.err;
        // An interrupted run still has to leave a summary that parses. Sixty minutes were asked
        // for, 3600 game seconds, so a smaller number shows that the run ended early.
        std::ifstream in(report / "summary.json");
        ASSERT_TRUE(in);
        const auto summary = nlohmann::json::parse(in);
        EXPECT_EQ(summary["interrupted"], true);
        EXPECT_LT(summary["game_seconds"].get<double>(), 3600.0);
    }
}

}  // namespace
