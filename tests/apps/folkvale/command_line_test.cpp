#include "apps/folkvale/command_line.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>

#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/view_options.hpp"
#include "crowd/class_wide.hpp"
#include "support/world_test.hpp"

namespace {

using folkvale::CommandLine;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runArgs(std::vector<std::string> args) {
    std::ostringstream out, err;
    CommandLine program(out, err, false);
    args.insert(args.begin(), "folkvale");
    const int status = program.run(args);
    return {status, out.str(), err.str()};
}

class CommandLineTest : public ::testing::Test {
  protected:
    CommandLineTest() { crowd::resetClassWideState(); }
    ~CommandLineTest() override { crowd::resetClassWideState(); }

    testing_support::TempDir dir;
};

struct BadLine {
    std::vector<std::string> args;
    std::string message;  // the one line on the error stream holds this
};

TEST_F(CommandLineTest, BadCommandLinesStopWithOneMessageAndStatusTwoAndWriteNothing) {
    const std::string report = (dir.path() / "report").string();
    const std::string notXml = dir.write("broken.xml", "<populationDB><Population>").string();
    const std::string notScene = dir.write("broken.json", "{\"objects\": [").string();
    const std::string aFile = dir.write("plain.txt", "text").string();
    const std::vector<BadLine> table = {
        {{"simulate", "--bogus"}, "The following argument was not expected: --bogus"},
        {{"simulate", "--citizens", "many"},
         "--citizens: \"many\" is not a whole number of 0 or more"},
        {{"simulate", "--citizens", "-3"}, "--citizens: \"-3\" is not a whole number of 0 or more"},
        {{"simulate", "--minutes", "ten"}, "--minutes: \"ten\" is not a number of minutes above 0"},
        {{"simulate", "--minutes", "0"}, "--minutes: \"0\" is not a number of minutes above 0"},
        {{"simulate", "--minutes", "nan"}, "--minutes: \"nan\" is not a number of minutes above 0"},
        {{"simulate", "--seed", "1.5"},
         "--seed: \"1.5\" is not a whole number from 0 to 18446744073709551615"},
        {{"simulate", "--seed", "18446744073709551616"},
         "--seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {{"simulate", "--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to"},
        {{"simulate", "--sample-every", "-1"},
         "--sample-every: \"-1\" is not a number of seconds above 0"},
        {{"simulate", "--threads", "0"}, "--threads: \"0\" is not a whole number of 1 or more"},
        {{"simulate", "--minutes"}, "--minutes"},
        {{"simulate", "--scene", "Atlantis"}, "--scene: no scene named \"Atlantis\""},
        {{"simulate", "--scene", (dir.path() / "gone.json").string()},
         "--scene: \"" + (dir.path() / "gone.json").string() + "\" does not exist"},
        {{"simulate", "--scene", notScene}, "not valid JSON"},
        {{"simulate", "--population", (dir.path() / "gone.xml").string()},
         "--population: \"" + (dir.path() / "gone.xml").string() + "\" does not exist"},
        {{"simulate", "--population", dir.path().string()}, "is a folder, not a file"},
        {{"simulate", "--population", notXml},
         "--population: \"" + notXml + "\": the document does not parse"},
        {{"simulate", "--report", aFile}, "--report: \"" + aFile + "\" is a file, not a folder"},
        {{"validate"}, "FILE is required"},
        {{"validate", (dir.path() / "gone.xml").string()}, "does not exist"},
        {{"export", "--scene", "Atlantis"}, "--scene: no scene named \"Atlantis\""},
        {{"export", "--colour", "red"}, "were not expected: red --colour"},
        {{"dance"}, "The following argument was not expected: dance"},
    };
    for (const auto& bad : table) {
        auto args = bad.args;
        if (args[0] == "simulate" &&
            std::find(args.begin(), args.end(), "--report") == args.end()) {
            args.push_back("--report");
            args.push_back(report);
        }
        const Outcome o = runArgs(args);
        SCOPED_TRACE(bad.message);
        EXPECT_EQ(o.status, CommandLine::kBadInput);
        EXPECT_NE(o.err.find(bad.message), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_FALSE(std::filesystem::exists(report));
    }
}

TEST_F(CommandLineTest, EveryCommandHasHelpAndTheProgramItsVersion) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"simulate", "--help"},
                                                 {"export", "--help"},
                                                 {"validate", "--help"}}) {
        const Outcome o = runArgs(args);
        EXPECT_EQ(o.status, CommandLine::kOk);
        EXPECT_TRUE(o.err.empty());
        EXPECT_NE(o.out.find("Usage"), std::string::npos) << o.out;
    }
    EXPECT_NE(runArgs({"simulate", "--help"}).out.find("--sample-every"), std::string::npos);
    EXPECT_NE(runArgs({"export", "--help"}).out.find("--out"), std::string::npos);
    const Outcome version = runArgs({"--version"});
    EXPECT_EQ(version.status, CommandLine::kOk);
    EXPECT_EQ(version.out, std::string("folkvale ") + FOLKVALE_VERSION + "\n");
}

// Stands in for the window: records what view asked of it.
struct ViewCall {
    int calls = 0;
    folkvale::ViewOptions options;
    bool started = false;
};

Outcome runView(std::vector<std::string> args, ViewCall* call, int status = CommandLine::kOk) {
    std::ostringstream out, err;
    CommandLine program(out, err, false);
    if (call)
        program.setViewRunner([call, status](folkvale::Simulation&,
                                             const folkvale::ViewOptions& options,
                                             std::string& error) {
            ++call->calls;
            call->options = options;
            if (status != CommandLine::kOk) error = "no window could be opened";
            return status;
        });
    args.insert(args.begin(), "folkvale");
    args.insert(args.begin() + 1, "view");
    const int status_ = program.run(args);
    return {status_, out.str(), err.str()};
}

TEST_F(CommandLineTest, ViewTakesTheRunsOptionsAndItsWindowsAndWithoutAWindowSaysSo) {
    const std::string report = (dir.path() / "report").string();
    ViewCall call;
    const Outcome o =
        runView({"--seed", "9", "--citizens", "12", "--minutes", "2", "--report", report, "--width",
                 "480", "--height", "300", "--frames", "30", "--screenshot", "shot.png"},
                &call);
    EXPECT_EQ(o.status, CommandLine::kOk) << o.err;
    ASSERT_EQ(call.calls, 1);
    EXPECT_EQ(call.options.run.seed, 9u);
    EXPECT_EQ(call.options.run.citizens, 12);
    EXPECT_DOUBLE_EQ(call.options.run.minutes, 2.0);
    EXPECT_EQ(call.options.run.report, report);
    EXPECT_EQ(call.options.run.scene, "Town");
    EXPECT_EQ(call.options.width, 480);
    EXPECT_EQ(call.options.height, 300);
    EXPECT_EQ(call.options.frames, 30);
    EXPECT_EQ(call.options.screenshot, "shot.png");

    ViewCall largest;
    EXPECT_EQ(runView({"--seed", "18446744073709551615", "--report", report}, &largest).status,
              CommandLine::kOk);
    EXPECT_EQ(largest.options.run.seed, std::numeric_limits<std::uint64_t>::max());

    ViewCall defaults;
    EXPECT_EQ(runView({"--report", report}, &defaults).status, CommandLine::kOk);
    EXPECT_EQ(defaults.options.width, 960);
    EXPECT_EQ(defaults.options.height, 600);
    EXPECT_EQ(defaults.options.frames, 0);
    EXPECT_FALSE(defaults.options.screenshot.has_value());

    // The runner's failure is the command's, with its reason.
    ViewCall failing;
    const Outcome failed = runView({"--report", report}, &failing, CommandLine::kFailed);
    EXPECT_EQ(failed.status, CommandLine::kFailed);
    EXPECT_EQ(failed.err, "folkvale view: no window could be opened\n");

    // A build without a window.
    const Outcome none = runView({"--report", report}, nullptr);
    EXPECT_EQ(none.status, CommandLine::kBadInput);
    EXPECT_EQ(none.err, std::string("folkvale view: ") + CommandLine::kNoWindow + "\n");
    EXPECT_TRUE(none.out.empty());
    EXPECT_FALSE(std::filesystem::exists(report));
}

TEST_F(CommandLineTest, ViewStopsOnABadLineOrBadInputBeforeOpeningAWindow) {
    const std::string report = (dir.path() / "report").string();
    const std::vector<BadLine> table = {
        {{"--citizens", "many"}, "--citizens: \"many\" is not a whole number of 0 or more"},
        {{"--minutes", "0"}, "--minutes: \"0\" is not a number of minutes above 0"},
        {{"--width", "wide"}, "--width: \"wide\" is not a whole number of pixels of 200 or more"},
        {{"--height", "20"}, "--height: \"20\" is not a whole number of pixels of 200 or more"},
        {{"--frames", "0"}, "--frames: \"0\" is not a whole number of 1 or more"},
        {{"--threads", "two"}, "--threads: \"two\" is not a whole number of 1 or more"},
        {{"--screenshot", "shot.png"}, "--screenshot requires --frames"},
        {{"--scene", "Atlantis"}, "--scene: no scene named \"Atlantis\""},
        {{"--population", (dir.path() / "gone.xml").string()}, "does not exist"},
    };
    for (const auto& bad : table) {
        auto args = bad.args;
        args.push_back("--report");
        args.push_back(report);
        ViewCall call;
        const Outcome o = runView(args, &call);
        SCOPED_TRACE(bad.message);
        EXPECT_EQ(o.status, CommandLine::kBadInput);
        EXPECT_EQ(o.err.rfind("folkvale view: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(bad.message), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(call.calls, 0);
        EXPECT_FALSE(std::filesystem::exists(report));
    }
    const Outcome help = runView({"--help"}, nullptr);
    EXPECT_EQ(help.status, CommandLine::kOk);
    for (const char* option : {"--sample-every", "--citizens", "--width", "--screenshot"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// The report's streams: agents.csv on request, events.csv unless turned off, and the command
// line as given for the summary.
TEST_F(CommandLineTest, AgentsAndEventsOptionsReachTheRun) {
    const std::string report = (dir.path() / "report").string();
    ViewCall call;
    ASSERT_EQ(runView({"--agents", "2.5", "--no-events", "--report", report}, &call).status,
              CommandLine::kOk);
    EXPECT_EQ(call.options.run.agentsEvery, 2.5);
    EXPECT_FALSE(call.options.run.events);
    EXPECT_EQ(call.options.run.commandLine,
              (std::vector<std::string>{"folkvale", "view", "--agents", "2.5", "--no-events",
                                        "--report", report}));
    ViewCall defaults;
    ASSERT_EQ(runView({"--report", report}, &defaults).status, CommandLine::kOk);
    EXPECT_FALSE(defaults.options.run.agentsEvery.has_value());
    EXPECT_TRUE(defaults.options.run.events);

    const Outcome bad = runArgs({"simulate", "--agents", "0"});
    EXPECT_EQ(bad.status, CommandLine::kBadInput);
    EXPECT_NE(bad.err.find("--agents: \"0\" is not a number of seconds above 0"),
              std::string::npos)
        << bad.err;
}

}  // namespace
