#include "apps/folkvale/command_line.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/folkvale/build_info.hpp"
#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/view_options.hpp"
#include "crowd/class_wide.hpp"
#include "support/world_test.hpp"

namespace {

using folkvale::CommandLine;

// What a caller of the program would see: its exit status and everything it wrote to the two
// streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// args leaves out the program's name, which is put in front here: {"--version"} runs as folkvale
// --version. The program is new for each call, so no option carries over from an earlier one.
Outcome runArgs(std::vector<std::string> args) {
    std::ostringstream out, err;
    CommandLine program(out, err, false);
    args.insert(args.begin(), "folkvale");
    const int status = program.run(args);
    return {status, out.str(), err.str()};
}

// GoogleTest makes a new fixture for each test, so each has its own folder. The crowd's class-wide
// state outlives a fixture, so it is reset both before the test and after it: neither an earlier
// test nor a later one in the same process sees this one's state.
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

// Each line stops with status 2 and one message, and no report folder is made.
void expectRefused(const std::vector<BadLine>& table, const std::string& report) {
    // Lines of other commands run as they are. A simulate line without a --report of its own gets
    // one, so that a run started by mistake would write where the last check looks.
    for (const auto& bad : table) {
        auto args = bad.args;
        if (!args.empty() && args[0] == "simulate" &&
            std::find(args.begin(), args.end(), "--report") == args.end()) {
            // Added at the end, so {"simulate", "--minutes"} becomes simulate --minutes --report
            // PATH, with another option where the value should be. That row therefore expects just
            // the option's name in the message.
            args.push_back("--report");
            args.push_back(report);
        }
        const Outcome o = runArgs(args);
        // Names the row in a failure's output, since all rows share the same checks.
        SCOPED_TRACE(bad.message);
        EXPECT_EQ(o.status, CommandLine::kBadInput);
        EXPECT_NE(o.err.find(bad.message), std::string::npos) << o.err;
        // One line break means one message: a second complaint, or a usage text after the first,
        // would fail here.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        // Checked after every row, so the first row to leave a folder behind is the one reported.
        EXPECT_FALSE(std::filesystem::exists(report));
    }
}

// Covers misspelt commands and options with their suggestions, values of the wrong kind or range,
// missing files and files that do not parse. Messages are matched in part, so a row can leave out
// text that may change, such as the full list of scenes.
TEST_F(CommandLineTest, BadCommandLinesStopWithOneMessageAndStatusTwoAndWriteNothing) {
    // The path is only named here, not created; its absence afterwards is what the check relies
    // on.
    const std::string report = (dir.path() / "report").string();
    // Two files cut off in the middle, one XML and one JSON, so that each parser meets an
    // unexpected end.
    const std::string notXml = dir.write("broken.xml", "<populationDB><Population>").string();
    const std::string notScene = dir.write("broken.json", "{\"objects\": [").string();
    // An existing plain file, given as the report folder to get the message about a file in a
    // folder's place.
    const std::string aFile = dir.write("plain.txt", "text").string();
    // The seeds try the edges of 64 bits: 18446744073709551616 is one more than the largest value
    // and must be refused, not wrapped to 0. The largest value itself is accepted in the view test
    // further down.
    const std::vector<BadLine> table = {
        {{"simulate", "--bogus"}, "\"--bogus\" is not an option of folkvale simulate"},
        {{"simulate", "--minuts", "2"}, "\"--minuts\" is not an option of folkvale simulate; did you mean --minutes?"},
        {{"simulate", "--sample_every=2"}, "did you mean --sample-every?"},
        {{"simulat", "--minutes", "2"}, "\"simulat\" is not a command; did you mean \"simulate\"?"},
        {{"--verison"}, "\"--verison\" is not an option of folkvale; did you mean --version?"},
        {{}, "no command given; the commands are simulate, view, sweep, settings, export and validate"},
        {{"simulate", "--scene", "Twn"}, "did you mean \"Town\"? (the scenes: "},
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
        {{"export", "--colour", "red"}, "\"--colour\" is not an option of folkvale export"},
        {{"dance"}, "\"dance\" is not a command (the commands are"},
    };
    expectRefused(table, report);
}

// The shipped population file with one part replaced.
std::string populationWith(const std::string& from, const std::string& to) {
    // Reads the shipped file anew on each call, so one test's change does not reach another.
    std::ifstream in(std::filesystem::path(FOLKVALE_ASSETS_DIR) / "Folkvale/population.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    // A text that is no longer in the file stops the test here; otherwise the unchanged, valid
    // file would be used and the failure would be hard to understand.
    if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in population.xml");
    // Replaces the first match and leaves later ones alone.
    return text.replace(at, from.size(), to);
}

std::string populationWithoutAnchors() {
    // An empty text is found at position 0 and replaced by nothing, which returns the whole file
    // unchanged.
    std::string text = populationWith("", "");
    const std::string close = "</Position_x003A_>";
    const auto from = text.find("<Position_x003A_>");
    // Cuts from the first opening tag up to and including its closing tag. With the opening tag at
    // 100 and the closing tag, 18 characters long, at 180, 98 characters go. Later entries keep
    // their anchors, which is why the messages speak of entry 1.
    return text.erase(from, text.find(close) + close.size() - from);
}

// Hostile files and values: each refused before anything runs, with a message naming the
// file or option, and status 2.
TEST_F(CommandLineTest, HostileInputIsRefusedBeforeAnythingRuns) {
    // Each input below is made to fail at one particular check, so most of them are well formed
    // apart from a single value.
    const std::string report = (dir.path() / "report").string();
    const std::string fifo = (dir.path() / "pipe.xml").string();
    // Opening a FIFO for reading blocks until someone writes to it, so it has to be refused by its
    // kind and not by trying to read it. The assertion stops the test if the pipe could not be
    // made, since later rows depend on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = (dir.path() / "huge.xml").string();
    // Makes the file 65 MB long, just over the limit of 64, without writing that much data.
    std::filesystem::resize_file(dir.write("huge.xml", ""), 65u * 1024u * 1024u);
    const std::string noAnchors = dir.write("no-anchors.xml", populationWithoutAnchors()).string();
    // The replaced texts in these files stay on their own lines, so the line numbers in the
    // expected messages are those of the shipped population file. An edit there that moves the
    // lines means changing the numbers here.
    const std::string manyWorkers =
        dir.write("many-workers.xml", populationWith("<count>2</count>", "<count>1000000000</count>"))
            .string();
    // A finite number that parses well but lies far outside the allowed range of -100000 to
    // 100000.
    const std::string farAnchor =
        dir.write("far-anchor.xml", populationWith("<x>60</x>", "<x>1e300</x>")).string();
    // The value is refused for its form: a whole number may not be written with an exponent.
    const std::string hugeQuantity =
        dir.write("huge-quantity.xml", populationWith("Quantos_x003A_=\"60\"", "Quantos_x003A_=\"1e30\""))
            .string();
    // 1e400 is beyond what a double can hold, so the JSON parser itself refuses it. The 1e300 of
    // the next scene does fit, gets through the parser, and must be caught by the check on the
    // position.
    const std::string overflowScene =
        dir.write("overflow.json", "{\"objects\": [{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}")
            .string();
    const std::string farScene =
        dir.write("far.json", "{\"objects\": [{\"name\": \"A\", \"position\": [1e300, 0, 0]}]}")
            .string();
    // Ten thousand nested arrays in a component's setting, closed correctly, so the depth is the
    // sole reason to refuse the file; the limit in the message is 256.
    const std::string deepScene =
        dir.write("deep.json", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"X\", "
                               "\"s\": " + std::string(10000, '[') + std::string(10000, ']') + "}]}]}")
            .string();
    // Component settings a run would log and leave at their defaults.
    const std::string hugeManager = dir.write("huge-manager.json", R"({"objects": [{"name": "Folkvale",
        "components": [{"type": "PopulationManager", "quantity": 1e30}]}]})").string();
    // The faulty component sits on a child object, so the message has to give the path A/B and not
    // just the name B.
    const std::string wrongLog = dir.write("wrong-log.json", R"({"objects": [{"name": "A", "children": [
        {"name": "B", "components": [{"type": "Log", "indicesPeriod": "often"}]}]}]})").string();
    const std::string negativeRadius = dir.write("negative-radius.json", R"({"objects": [{"name": "F",
        "components": [{"type": "PopulationManager", "influenceRadius": -5}]}]})").string();
    // The device rows matter because /dev/zero and /dev/urandom never come to an end: reading one
    // to its end would not return. The path made of the pipe's name plus .json does not exist,
    // which shows that the missing file is reported and not the pipe.
    const std::vector<BadLine> table = {
        {{"simulate", "--scene", hugeManager},
         "--scene: \"" + hugeManager + "\": Folkvale: PopulationManager: \"quantity\" is out of range: 1e+30"},
        {{"simulate", "--scene", wrongLog}, "A/B: Log: \"indicesPeriod\" has a value of the wrong type: \"often\""},
        {{"simulate", "--scene", negativeRadius}, "F: PopulationManager: \"influenceRadius\" is out of range: -5"},
        {{"simulate", "--population", fifo}, "--population: \"" + fifo + "\" is a FIFO, not a file"},
        {{"simulate", "--population", "/dev/zero"}, "--population: \"/dev/zero\" is a device, not a file"},
        {{"simulate", "--population", "/dev/urandom"}, "\"/dev/urandom\" is a device, not a file"},
        {{"simulate", "--population", sparse}, "is larger than 64 MB"},
        {{"simulate", "--scene", fifo + ".json"}, "does not exist"},
        {{"simulate", "--scene", "/dev/zero"}, "--scene: \"/dev/zero\" is a device, not a file"},
        {{"simulate", "--population", noAnchors},
         "--population: " + noAnchors + ":4: entry 1 has no anchors: no citizen can be placed"},
        {{"simulate", "--population", manyWorkers},
         "--population: \"" + manyWorkers + "\": worker count is more than 1000: 1000000000 (line 42)"},
        {{"simulate", "--population", farAnchor},
         "anchor x is out of range: 1e300 (from -100000 to 100000) (line 19)"},
        {{"simulate", "--population", hugeQuantity}, "Quantos: is not a whole number: \"1e30\""},
        {{"simulate", "--scene", overflowScene}, overflowScene + ":1: not valid JSON"},
        {{"simulate", "--scene", overflowScene}, "number overflow parsing '1e400'"},
        {{"simulate", "--scene", farScene}, "\"position\""},
        {{"simulate", "--scene", deepScene}, "more than 256 levels deep"},
        {{"simulate", "--minutes", "1e300"}, "--minutes: \"1e300\" is more than 10080"},
        {{"simulate", "--minutes", "inf"}, "--minutes: \"inf\" is not a number of minutes above 0"},
        {{"simulate", "--citizens", "1000000000"}, "--citizens: \"1000000000\" is more than 100000"},
        {{"simulate", "--citizens", "99999999999999999999999"}, "is more than 100000"},
        {{"simulate", "--sample-every", "1e9"}, "--sample-every: \"1e9\" is more than 3600"},
        {{"simulate", "--agents", "1e9"}, "--agents: \"1e9\" is more than 3600"},
        {{"simulate", "--threads", "5000"}, "--threads: \"5000\" is more than 1024"},
        {{"simulate", "--seed", "99999999999999999999999"},
         "--seed: \"99999999999999999999999\" is not a whole number from 0 to"},
        {{"view", "--frames", "1e18"}, "--frames: \"1e18\" is not a whole number of 1 or more"},
        {{"view", "--frames", "100000000000"}, "--frames: \"100000000000\" is more than 10000000"},
        {{"view", "--width", "100000"}, "--width: \"100000\" is more than 8192"},
        {{"view", "--zoom", "0"}, "--zoom: \"0\" is not a number above 0"},
        {{"view", "--zoom", "1e9"}, "--zoom: \"1e9\" is more than 50"},
        {{"view", "--camera", "side"}, "--camera: side not in {top,orbit}"},
        {{"view", "--citizen", "-1"}, "--citizen: \"-1\" is not a whole number of 0 or more"},
        {{"validate", fifo}, "\"" + fifo + "\" is a FIFO, not a file"},
        {{"validate", "/dev/zero"}, "\"/dev/zero\" is a device, not a file"},
    };
    // Rows for view and validate get no --report added, so for them the folder check holds without
    // their ever being told its name.
    expectRefused(table, report);
}

// A name on the command line that is not UTF-8 is the run's own (its report folder); the
// summary, which records the command line, is written with it replaced, never lost.
TEST_F(CommandLineTest, ACommandLineThatIsNotUtf8StillLeavesItsWholeReport) {
    // The bytes ff and fe cannot occur in UTF-8, yet a POSIX file name may hold them.
    const std::string report = (dir.path() / "report-\xff\xfe").string();
    // 0.005 minutes is 0.3 seconds of game time: a real run with a real report, but a short one.
    const Outcome o = runArgs({"simulate", "--quiet", "--minutes", "0.005", "--report", report});
    ASSERT_EQ(o.status, CommandLine::kOk) << o.err;
    std::ifstream in(std::filesystem::path(report) / "summary.json");
    // The file is opened by the raw bytes, so this also shows that the folder on disk keeps the
    // name as given.
    ASSERT_TRUE(in);
    // The parser rejects text that is not UTF-8, so getting past this line already proves the
    // summary is well encoded.
    const auto summary = nlohmann::json::parse(in);
    // Each of the two bad bytes becomes one replacement character, which is ef bf bd in UTF-8; the
    // rest of the path is unchanged.
    EXPECT_EQ(summary["options"]["report"], (dir.path() / "report-\xef\xbf\xbd\xef\xbf\xbd").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(report) / "params.json"));
}

// What validate calls fatal it says of a file; what it only warns about a run still takes.
TEST_F(CommandLineTest, ValidateCallsFatalWhatARunRefuses) {
    // The same file as in the table of refused runs, so both commands are held to the same wording
    // and line number.
    const std::string noAnchors = dir.write("no-anchors.xml", populationWithoutAnchors()).string();
    const Outcome o = runArgs({"validate", noAnchors});
    EXPECT_EQ(o.status, CommandLine::kBadInput);
    // validate puts its findings on the output stream, whereas a refused run writes to the error
    // stream.
    EXPECT_NE(o.out.find(noAnchors + ":4: entry 1 has no anchors"), std::string::npos) << o.out;
}

TEST_F(CommandLineTest, EveryCommandHasHelpAndTheProgramItsVersion) {
    // The first element spells out its type so that the braces after it can be read as lists of
    // strings too.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"simulate", "--help"},
                                                 {"export", "--help"},
                                                 {"validate", "--help"}}) {
        const Outcome o = runArgs(args);
        EXPECT_EQ(o.status, CommandLine::kOk);
        // Help that was asked for is a result and not an error, so it belongs on the output stream
        // alone.
        EXPECT_TRUE(o.err.empty());
        EXPECT_NE(o.out.find("Usage"), std::string::npos) << o.out;
    }
    EXPECT_NE(runArgs({"simulate", "--help"}).out.find("--sample-every"), std::string::npos);
    EXPECT_NE(runArgs({"export", "--help"}).out.find("--out"), std::string::npos);
    const Outcome version = runArgs({"--version"});
    EXPECT_EQ(version.status, CommandLine::kOk);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the name and version.
    EXPECT_EQ(version.out.rfind(std::string("folkvale ") + FOLKVALE_VERSION + " (commit ", 0), 0u) << version.out;
    // The bracket and line break after the commit make sure that nothing follows it on the line.
    EXPECT_NE(version.out.find(folkvale::BuildInfo::gitCommit() + ")\n"), std::string::npos) << version.out;

    // Each command's help: its usage under the program's name, the files it writes, its
    // exit statuses.
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"simulate", {"timeline.csv", "events.csv", "agents.csv", "params.json", "summary.json", "map.png", "debug.log", "130, 143"}},
        {"view", {"summary.json", "--screenshot", "no display"}},
        {"sweep", {"runs.csv", "timelines.csv", "sensitivity.csv", "sweep.sbatch", "[grid]", "design = ", "[ranges]", "replicates"}},
        {"export", {"out/<scene>-population.xml"}},
        {"validate", {"Writes nothing"}},
    };
    // Looks for words rather than whole texts, so the help can be reworded as long as it still
    // names these files, options and statuses.
    for (const auto& [command, words] : commands) {
        const Outcome help = runArgs({command, "--help"});
        EXPECT_EQ(help.status, CommandLine::kOk) << command;
        // The space after the command keeps a longer name that begins the same way from matching.
        EXPECT_NE(help.out.find("Usage: folkvale " + command + " "), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("Exit status: 0 "), std::string::npos) << help.out;
        for (const auto& w : words) EXPECT_NE(help.out.find(w), std::string::npos) << command << ": " << w;
    }
}

// Stands in for the window: records what view asked of it.
struct ViewCall {
    // Lets a test tell a runner that was not reached from one that was called with default
    // options.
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
            // The reason goes out through error, and the command is expected to print it after its
            // own name.
            if (status != CommandLine::kOk) error = "no window could be opened";
            return status;
        });
    args.insert(args.begin(), "folkvale");
    // The program's name is already in place, so the command goes in at index 1, before the
    // options.
    args.insert(args.begin() + 1, "view");
    const int status_ = program.run(args);
    return {status_, out.str(), err.str()};
}

// Goes from a line with many options set, through the largest seed and the defaults, to a runner
// that fails and finally no runner at all.
TEST_F(CommandLineTest, ViewTakesTheRunsOptionsAndItsWindowsAndWithoutAWindowSaysSo) {
    const std::string report = (dir.path() / "report").string();
    ViewCall call;
    const Outcome o =
        runView({"--seed", "9", "--citizens", "12", "--minutes", "2", "--report", report, "--width",
                 "480", "--height", "300", "--frames", "30", "--screenshot", "shot.png", "--camera",
                 "orbit", "--zoom", "2.5", "--citizen", "7"},
                &call);
    EXPECT_EQ(o.status, CommandLine::kOk) << o.err;
    // Stops the test if the runner was not called once, since the options below would then be
    // untouched defaults.
    ASSERT_EQ(call.calls, 1);
    EXPECT_EQ(call.options.run.seed, 9u);
    EXPECT_EQ(call.options.run.citizens, 12);
    EXPECT_DOUBLE_EQ(call.options.run.minutes, 2.0);
    EXPECT_EQ(call.options.run.report, report);
    // Not given on the line, so this is the default scene.
    EXPECT_EQ(call.options.run.scene, "Town");
    EXPECT_EQ(call.options.width, 480);
    EXPECT_EQ(call.options.height, 300);
    EXPECT_EQ(call.options.frames, 30);
    EXPECT_EQ(call.options.screenshot, "shot.png");
    EXPECT_EQ(call.options.camera, "orbit");
    EXPECT_DOUBLE_EQ(call.options.zoom, 2.5);
    EXPECT_EQ(call.options.citizen, 7);

    // The largest seed has to arrive exactly. Going through a double would lose its last digits,
    // as a double holds 53 bits of precision.
    ViewCall largest;
    EXPECT_EQ(runView({"--seed", "18446744073709551615", "--report", report}, &largest).status,
              CommandLine::kOk);
    EXPECT_EQ(largest.options.run.seed, std::numeric_limits<std::uint64_t>::max());

    // A line with just a report folder shows the values view starts from.
    ViewCall defaults;
    EXPECT_EQ(runView({"--report", report}, &defaults).status, CommandLine::kOk);
    EXPECT_EQ(defaults.options.width, 960);
    EXPECT_EQ(defaults.options.height, 600);
    // 0 here means that no --frames was given; on the command line itself 0 is refused, so the two
    // cannot be confused.
    EXPECT_EQ(defaults.options.frames, 0);
    EXPECT_FALSE(defaults.options.screenshot.has_value());
    EXPECT_EQ(defaults.options.camera, "top");
    EXPECT_DOUBLE_EQ(defaults.options.zoom, 1.0);
    EXPECT_FALSE(defaults.options.citizen.has_value());

    // The runner's failure is the command's, with its reason.
    ViewCall failing;
    // The whole error text is compared, not part of it: the command's name, the runner's reason
    // and one line break.
    const Outcome failed = runView({"--report", report}, &failing, CommandLine::kFailed);
    EXPECT_EQ(failed.status, CommandLine::kFailed);
    EXPECT_EQ(failed.err, "folkvale view: no window could be opened\n");

    // A build without a window.
    const Outcome none = runView({"--report", report}, nullptr);
    // The missing window counts as bad input and not as a failed run, so the status differs from
    // the case above.
    EXPECT_EQ(none.status, CommandLine::kBadInput);
    EXPECT_EQ(none.err, std::string("folkvale view: ") + CommandLine::kNoWindow + "\n");
    EXPECT_TRUE(none.out.empty());
    // All the runs of this test were given the same folder, so this also shows that none of them
    // made it before the runner took over.
    EXPECT_FALSE(std::filesystem::exists(report));
}

// The run's options and the window's own are refused alike, and before the runner is called. Rows
// leave out the command, which runView adds.
TEST_F(CommandLineTest, ViewStopsOnABadLineOrBadInputBeforeOpeningAWindow) {
    const std::string report = (dir.path() / "report").string();
    // The --screenshot row is the one where each option is fine by itself: the value is valid, but
    // it needs --frames beside it.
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
        // A new record for each row, so that a count of 0 below speaks for this row alone.
        ViewCall call;
        const Outcome o = runView(args, &call);
        SCOPED_TRACE(bad.message);
        EXPECT_EQ(o.status, CommandLine::kBadInput);
        // The message must begin with the command's name, which the shared check for simulate does
        // not ask for.
        EXPECT_EQ(o.err.rfind("folkvale view: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(bad.message), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        // The runner stands where the window would open, so no call means no window.
        EXPECT_EQ(call.calls, 0);
        EXPECT_FALSE(std::filesystem::exists(report));
    }
    // No runner is set here, so help has to work without a window too. The options looked for come
    // both from the run and from the window.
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
    // Comparing the optional with a number also checks that it is set, since an empty one equals
    // no number.
    EXPECT_EQ(call.options.run.agentsEvery, 2.5);
    EXPECT_FALSE(call.options.run.events);
    // The words are kept in order and include the program's name and the command, not just the
    // options.
    EXPECT_EQ(call.options.run.commandLine,
              (std::vector<std::string>{"folkvale", "view", "--agents", "2.5", "--no-events",
                                        "--report", report}));
    ViewCall defaults;
    ASSERT_EQ(runView({"--report", report}, &defaults).status, CommandLine::kOk);
    // Without the option the agents' interval is empty rather than 0, and 0 is refused below, so
    // there is one way to say that no agents are wanted.
    EXPECT_FALSE(defaults.options.run.agentsEvery.has_value());
    EXPECT_TRUE(defaults.options.run.events);

    // Goes through simulate this time, and the expected unit is seconds, as the interval is game
    // time between records.
    const Outcome bad = runArgs({"simulate", "--agents", "0"});
    EXPECT_EQ(bad.status, CommandLine::kBadInput);
    EXPECT_NE(bad.err.find("--agents: \"0\" is not a number of seconds above 0"),
              std::string::npos)
        << bad.err;
}

// Another program (the Python module) makes simulate's options from the same words, with
// simulate's own checks and messages.
TEST_F(CommandLineTest, SimulateOptionsComeFromTheirWordsWithSimulatesChecks) {
    folkvale::SimulateOptions options;
    // Set beforehand to show that the parser leaves it alone: the words hold no program name, so
    // the caller says what its command line was.
    options.commandLine = {"python", "run"};
    std::string error;
    // The words begin directly with options, without folkvale or simulate in front. This is the
    // way EngineRun makes its options.
    ASSERT_TRUE(CommandLine::simulateOptions({"--seed", "7", "--citizens", "3", "--set", "A/B.c=1",
                                              "--no-events", "--minutes", "2.5"},
                                             options, error))
        << error;
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.citizens, 3);
    // The setting is expected back as the text it was given.
    EXPECT_EQ(options.settings, (std::vector<std::string>{"A/B.c=1"}));
    EXPECT_FALSE(options.events);
    EXPECT_EQ(options.minutes, 2.5);
    // Options that were not named still get the defaults of simulate.
    EXPECT_EQ(options.scene, "Town");
    EXPECT_EQ(options.commandLine, (std::vector<std::string>{"python", "run"}));

    const std::vector<std::vector<std::string>> bad = {
        {"--citizens", "-1"}, {"--minutes", "0"}, {"--threads", "0"}, {"--seed", "x"}, {"--bogus"}};
    for (const auto& words : bad) {
        SCOPED_TRACE(words.front());
        folkvale::SimulateOptions refused;
        // A value that none of the bad lines contains, so any write to the options would show.
        refused.seed = 99;
        ASSERT_FALSE(CommandLine::simulateOptions(words, refused, error));
        EXPECT_EQ(refused.seed, 99u);  // left as it was
        // The same words go through the whole program as well, so the two ways in cannot drift
        // apart in what they refuse.
        std::vector<std::string> args = {"simulate"};
        args.insert(args.end(), words.begin(), words.end());
        const Outcome o = runArgs(args);
        // Searches instead of comparing, because the program may put text such as the command's
        // name around the message.
        EXPECT_NE(o.err.find(error), std::string::npos) << o.err << " / " << error;
    }
}

}  // namespace
