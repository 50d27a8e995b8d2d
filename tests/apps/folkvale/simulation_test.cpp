/*
 * Runs whole simulations of small test scenes and of the shipped towns, and checks the report
 * folder and the run's own summary against figures worked out beforehand. A run is prepared first,
 * then either run in one call or started, stepped a frame at a time with afterFrame following each
 * step, and finished. Where the crowd itself does not matter, a counting probe stands in for it,
 * so a sampled population is simply the number of frames observed. Reports that must match are
 * read back as texts by file name and compared after the parts that vary between runs are taken
 * out. The crowd keeps class-wide state, so the fixture resets it around each test.
 */
#include "apps/folkvale/simulation.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/folkvale/assets_overlay.hpp"
#include "apps/folkvale/build_info.hpp"
#include "apps/folkvale/crowd_probe.hpp"
#include "apps/folkvale/events_csv.hpp"
#include "apps/folkvale/file_digest.hpp"
#include "apps/folkvale/scene_choice.hpp"
#include "apps/folkvale/text_file.hpp"
#include "apps/folkvale/timeline_csv.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/events/crowd_events.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"

namespace {

namespace fs = std::filesystem;
using folkvale::PopulationProbe;
using folkvale::PopulationSample;
using folkvale::SimulateOptions;
using folkvale::Simulation;

// The files a run with default events leaves in its folder. agents.csv is not among them because
// it is asked for through agentsEvery; a test that wants it reads it by itself.
const std::vector<std::string> kReportFiles = {"timeline.csv", "summary.json", "charts.png",
                                               "charts.svg",   "map.png",      "map.svg",
                                               "debug.log",    "events.csv"};

// A CSV text as rows of cells, the header first.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    // Cells are split at each comma with no regard for quotes, so this suits only tables whose
    // cells hold no commas.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream in(line);
        while (std::getline(in, cell, ',')) cells.push_back(cell);
        // std::getline gives no last empty cell after a closing comma: "a,b," yields only a and b
        // in the loop. The third, blank cell is added here so that a row with a blank last column
        // still has as many cells as its header.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// The index of a named column. A name that is not there gives header.size(), one past the last
// cell, so the result has to be below that before it is used as an index.
std::size_t columnOf(const std::vector<std::string>& header, const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                    header.begin());
}

// A file that cannot be read gives the reason in brackets instead of failing, so the reason shows
// up in whatever the caller then compares or prints.
std::string fileText(const fs::path& file) {
    std::string error;
    auto text = folkvale::TextFile::read(file, error);
    return text ? *text : "(" + error + ")";
}

// Logs each sample and gives the frames observed so far as its population, so the test
// sees what the run asked of it.
class CountingProbe : public PopulationProbe {
  public:
    // Called once for each frame; the count is what turns a sampled population into a frame
    // number, as in 300 for the sample at 5 s.
    void observeFrame() override { ++frames; }
    PopulationSample sample(double gameTime) override {
        // The line goes through the engine's log, so finding it in debug.log proves that the run
        // catches log lines. std::to_string writes six decimals, hence "5.000000" in the expected
        // text.
        platform::Debug::log("sampled at " + std::to_string(gameTime));
        PopulationSample s;
        s.gameTime = gameTime;
        s.citizensAlive = frames;
        return s;
    }
    // A fixed town that does not depend on the frames: one anchor, one worker and two people with
    // different activities.
    folkvale::TownView view() const override {
        folkvale::TownView v;
        v.anchors.push_back({"Well", {-8, 0, -8}, "WellHouse"});
        v.workers.push_back({"Baker", {-10, 0, 10}, {}});
        v.people.push_back({{1, 0, 1}, folkvale::Activity::Courting});
        v.people.push_back({{2, 0, 1}, folkvale::Activity::Following});
        return v;
    }
    int citizensCreated() const override { return 0; }
    int frames = 0;
};

// Gives each test its own folder and a crowd without leftovers. The class-wide state is reset
// before the test as well as after it, so a test does not depend on what ran earlier in the same
// process.
class SimulationTest : public ::testing::Test {
  protected:
    SimulationTest() { crowd::resetClassWideState(); }
    ~SimulationTest() override { crowd::resetClassWideState(); }

    // Options for a 30 s run of the yard, sampled every 5 s. The scene and population files have
    // fixed names in the test's folder, so a second call overwrites those of the first; only the
    // report folder follows the argument.
    SimulateOptions yardOptions(const std::string& report, int quantity = 6) {
        SimulateOptions o;
        o.scene = dir.write("Yard.json", folkvale_test::yardScene(quantity)).string();
        o.population =
            dir.write("yard-population.xml", folkvale_test::yardPopulation(quantity)).string();
        o.minutes = 0.5;
        o.sampleEvery = 5.0;
        o.seed = 7;
        o.quiet = true;
        o.report = (dir.path() / report).string();
        return o;
    }

    // Runs to the end and returns the report's texts by file name. It uses EXPECT because the
    // ASSERT macros need a function returning void; after a failed run the map is still filled,
    // with the read errors in place of the texts. options.report must be set, as it is
    // dereferenced here.
    std::map<std::string, std::string> runReport(const SimulateOptions& options) {
        std::ostringstream out;
        Simulation simulation(options, out, false);
        std::string error;
        EXPECT_TRUE(simulation.prepare(error)) << error;
        EXPECT_TRUE(simulation.run(error)) << error;
        std::map<std::string, std::string> files;
        for (const auto& name : kReportFiles)
            files[name] = fileText(fs::path(*options.report) / name);
        return files;
    }

    // Only the measured block (wall time, speed, memory, threads) and the folder named may
    // differ between two runs of the same options; the files are compared without them.
    static void expectSameReports(std::map<std::string, std::string>& first,
                                  std::map<std::string, std::string>& second) {
        // Both maps are changed in place: their summary loses its measured block. A map that has
        // been through here once would fail the check for that block the second time, so a caller
        // comparing one report with several passes a fresh copy each time.
        for (auto* files : {&first, &second}) {
            auto summary = nlohmann::json::parse((*files)["summary.json"]);
            ASSERT_TRUE(summary.contains("measured"));
            EXPECT_GE(summary["measured"]["peak_memory_bytes"].get<std::int64_t>(), 1);
            summary.erase("measured");
            summary["options"].erase("report");
            (*files)["summary.json"] = summary.dump(2);
        }
        // The names come from the first map. A name the second lacks is created there as an empty
        // text, which cannot equal the first's because that must not be empty.
        for (const auto& [name, text] : first) {
            SCOPED_TRACE(name);
            EXPECT_GT(text.size(), 0u);
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole pictures or
            // tables; the trace above names the file.
            EXPECT_TRUE(text == second[name]);
        }
    }

    testing_support::TempDir dir;
};

TEST_F(SimulationTest, TheSameSeedAndOptionsGiveByteIdenticalReports) {
    auto options = yardOptions("first");
    // Adds agents.csv to the report. runReport does not collect it, so it is read by hand after
    // each run, the first time before options.report moves on to the second folder.
    options.agentsEvery = 10.0;
    auto first = runReport(options);
    first["agents.csv"] = fileText(fs::path(*options.report) / "agents.csv");
    options.report = (dir.path() / "second").string();
    auto second = runReport(options);
    second["agents.csv"] = fileText(fs::path(*options.report) / "agents.csv");
    // The yard's crowd really ran: its citizens were made and sampled.
    EXPECT_EQ(nlohmann::json::parse(first["summary.json"])["totals"]["citizens_created"].get<int>(),
              6);
    expectSameReports(first, second);
    // 0, the moment the starting population is complete, every 5 s to 30.
    EXPECT_EQ(std::count(first["timeline.csv"].begin(), first["timeline.csv"].end(), '\n'), 1 + 8);
    // A PNG file begins with a byte that is not a letter, so its name is found at positions 1 to
    // 3.
    EXPECT_EQ(first["charts.png"].substr(1, 3), "PNG");
    EXPECT_NE(first["map.svg"].find("<svg"), std::string::npos);
}

// The engine's threads change nothing but the speed: the default town on one, three and
// eight threads gives the same report byte for byte.
TEST_F(SimulationTest, TheDefaultTownGivesTheSameReportOnOneThreeAndEightThreads) {
    const int threads[] = {1, 3, 8};
    std::map<std::string, std::string> reports[std::size(threads)];
    for (std::size_t i = 0; i < std::size(threads); ++i) {
        // No scene is named, so the default town runs, and the seed is left alone so that it is
        // the same in the three runs.
        SimulateOptions o;
        o.minutes = 0.5;
        o.quiet = true;
        o.threads = threads[i];
        o.report = (dir.path() / ("threads" + std::to_string(threads[i]))).string();
        reports[i] = runReport(o);
        const auto summary = nlohmann::json::parse(reports[i]["summary.json"]);
        // Shows that the asked number of threads was really used. Without it the comparison below
        // could pass with the runs all on one thread, as it drops the measured block.
        EXPECT_EQ(summary["measured"]["threads"].get<int>(), threads[i]);
        EXPECT_GT(summary["totals"]["citizens_created"].get<int>(), 30);
    }
    for (std::size_t i = 1; i < std::size(threads); ++i) {
        SCOPED_TRACE(threads[i]);
        // A fresh copy for each round, because expectSameReports erases the measured block from
        // the map it is given and requires it to be there at the start.
        auto first = reports[0];
        expectSameReports(first, reports[i]);
    }
}

// A crowd made whole at the first frame lives like one made a citizen every 0.05 s: over
// ten seeds, the median links, trades, matings and wanderings per minute of the one fall
// within the spread of the other (a crowd made before its behaviour table never linked).
TEST_F(SimulationTest, ACrowdMadeAtOnceLivesLikeOneMadeOneByOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "twenty town minutes take minutes under the sanitizers; "
                    "CitizenFactoryTest.ACrowdMadeAtOnceBeforeTheFirstFrameGetsTheWholeBehaviourChain "
                    "covers the cause there";
#endif
    constexpr int kSeeds = 10;
    constexpr double kMinutes = 1.0;
    const char* figures[] = {"links_started", "trades", "matings", "wander"};
    std::map<std::string, std::vector<double>> perMinute[2];  // one by one, at once
    for (int atOnce = 0; atOnce < 2; ++atOnce)
        for (int seed = 1; seed <= kSeeds; ++seed) {
            SimulateOptions o;
            o.minutes = kMinutes;
            o.seed = static_cast<std::uint64_t>(seed);
            o.threads = 2;
            o.quiet = true;
            o.spawnAtOnce = atOnce == 1;
            o.report = (dir.path() / fmt::format("{}-{}", atOnce, seed)).string();
            // auto copies the totals out of the parsed document, which is a temporary gone at the
            // end of this statement; a plain reference to them would dangle.
            const auto totals = nlohmann::json::parse(runReport(o)["summary.json"])["totals"];
            for (const std::string figure : figures) {
                // Some figures are totals of their own and others are counted under "actions", so
                // the top level is tried first.
                const auto& value =
                    totals.contains(figure) ? totals[figure] : totals["actions"][figure];
                perMinute[atOnce][figure].push_back(value.get<double>() / kMinutes);
            }
        }
    for (const std::string figure : figures) {
        SCOPED_TRACE(figure);
        auto spawned = perMinute[0][figure];
        auto atOnce = perMinute[1][figure];
        std::sort(spawned.begin(), spawned.end());
        std::sort(atOnce.begin(), atOnce.end());
        // With an even number of seeds the median is the mean of the two middle values: for ten
        // sorted runs, those at indices 4 and 5.
        const double median = (atOnce[kSeeds / 2 - 1] + atOnce[kSeeds / 2]) / 2.0;
        // The slowest seed of the crowd made one by one must still show some of each figure. If it
        // were 0, the lower bound below would let through a crowd made at once that does nothing.
        EXPECT_GT(spawned.front(), 0.0) << "the crowd made one by one lives";
        EXPECT_GE(median, spawned.front());
        EXPECT_LE(median, spawned.back());
    }
}

TEST_F(SimulationTest, SamplesComeEverySampleTimeAndAtTheEndAndTheDebugLogTakesEveryLine) {
    auto options = yardOptions("probe");
    options.minutes = 0.2;  // 12 s: samples at 0, 5, 10 and the end
    std::ostringstream out;
    Simulation simulation(options, out, false);
    simulation.setProbeFactory([](platform::World&) { return std::make_unique<CountingProbe>(); });
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.run(error)) << error;
    const auto& samples = simulation.summary().samples;
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_DOUBLE_EQ(samples[0].gameTime, 0.0);
    EXPECT_DOUBLE_EQ(samples[1].gameTime, 5.0);
    EXPECT_DOUBLE_EQ(samples[2].gameTime, 10.0);
    EXPECT_DOUBLE_EQ(samples[3].gameTime, 12.0);
    // A fixed 1/60 s frame step: 720 frames, each observed, the sample at 5 s after frame 300.
    EXPECT_EQ(simulation.summary().frames, 720);
    EXPECT_EQ(samples[1].citizensAlive, 300);
    EXPECT_EQ(samples[3].citizensAlive, 720);
    const std::string log = fileText(fs::path(*options.report) / "debug.log");
    EXPECT_NE(log.find("[info] sampled at 5.000000\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[info] sampled at 12.000000\n"), std::string::npos) << log;
    for (const auto& name : kReportFiles)
        EXPECT_TRUE(fs::exists(fs::path(*options.report) / name)) << name;
    EXPECT_TRUE(out.str().empty()) << "quiet runs print nothing";
}

// The live view shows the frame's figures; the progress line keeps the last sample's.
TEST_F(SimulationTest, TheFiguresOfTheCurrentFrameWhenAsked) {
    // Adds live figures to the counting probe. The zombies and the index are constants that its
    // samples never set, so seeing them proves that the figures came from live() and not from a
    // sample.
    struct LiveProbe : CountingProbe {
        std::optional<LiveFigures> live() const override {
            LiveFigures f;
            f.citizensAlive = frames;
            f.zombies = 2;
            f.shannon = 1.25;
            return f;
        }
    };
    std::ostringstream out;
    Simulation simulation(yardOptions("live"), out, false);
    simulation.setProbeFactory([](platform::World&) { return std::make_unique<LiveProbe>(); });
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.start(error)) << error;
    // 90 frames are 1.5 s, short of the next sample at 5 s. The figures therefore still hold the
    // sample at 0, with one frame counted, until refreshFigures asks the probe for the current
    // ones.
    for (int i = 0; i < 90; ++i) {
        simulation.world()->step();
        simulation.afterFrame();
    }
    EXPECT_EQ(simulation.figures().citizensAlive, 1) << "the sample at 0, after the first frame";
    simulation.refreshFigures();
    EXPECT_EQ(simulation.figures().citizensAlive, 90);
    EXPECT_EQ(simulation.figures().zombies, 2);
    EXPECT_EQ(simulation.figures().shannon, 1.25);
    ASSERT_TRUE(simulation.finish(error)) << error;
}

TEST_F(SimulationTest, ProgressAndTheSummaryTableGoToTheOutputUnlessQuiet) {
    auto options = yardOptions("loud");
    options.quiet = false;
    options.minutes = 0.1;
    std::ostringstream out;
    Simulation simulation(options, out, false);
    simulation.setProbeFactory([](platform::World&) { return std::make_unique<CountingProbe>(); });
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.run(error)) << error;
    const std::string text = out.str();
    // The run lasts 6 s, so a tenth of it is about 0.6 s, which the progress line shows as 1.
    EXPECT_NE(text.find("[ 10%] game 1/6 s"), std::string::npos) << text;
    EXPECT_NE(text.find("[100%] game 6/6 s"), std::string::npos) << text;
    EXPECT_NE(text.find("folkvale simulate: Yard (seed 7)"), std::string::npos) << text;
    EXPECT_NE(text.find("report"), std::string::npos) << text;
}

TEST_F(SimulationTest, CitizensOverrideTheQuantityOfThePopulationFileTheCrowdReads) {
    auto options = yardOptions("override", 6);
    options.citizens = 3;
    options.minutes = 0.05;
    // Noted before the run, which has an assets folder of its own while it is on, to compare with
    // the root afterwards.
    const fs::path assets = platform::Resources::assetsRoot();
    std::ostringstream out;
    Simulation simulation(options, out, false);
    // What the crowd finds as its population resource while the run is on.
    std::optional<crowd::populationDB> seen;
    // The factory is called while the run's own assets folder is in use, so loading the resource
    // here gives what the crowd itself would read. If it is missing or does not parse, seen stays
    // empty and the test stops at its check below.
    simulation.setProbeFactory([&seen](platform::World&) {
        auto resource = platform::Resources::load<platform::TextAsset>("Folkvale/population");
        std::string error;
        if (resource) seen = crowd::populationDB::fromXml(resource->text, error);
        return std::make_unique<CountingProbe>();
    });
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.run(error)) << error;
    ASSERT_TRUE(seen.has_value());
    ASSERT_EQ(seen->list.size(), 1u);
    // The file says 6 and the option 3. Only the quantity is replaced: the entry and its two
    // anchors come through as written, and the summary still names the file the user gave.
    EXPECT_EQ(seen->list[0].quantidade, 3);
    EXPECT_EQ(seen->list[0].anchors.size(), 2u);
    EXPECT_EQ(simulation.summary().populationQuantity, 3);
    EXPECT_EQ(simulation.summary().populationFile, *options.population);
    // The run's own assets folder is gone and the engine reads the real one again.
    EXPECT_EQ(platform::Resources::assetsRoot(), assets);
}

TEST_F(SimulationTest, ARunDrivenFrameByFrameStopsAtItsEndAndAnEarlyFinishEndsTheTimelineThere) {
    auto options = yardOptions("driven");
    options.minutes = 0.2;  // 12 s, 720 frames
    std::ostringstream out;
    Simulation simulation(options, out, false);
    simulation.setProbeFactory([](platform::World&) { return std::make_unique<CountingProbe>(); });
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    // There is no world between prepare and start; start makes it and finish lets it go.
    EXPECT_EQ(simulation.world(), nullptr);
    ASSERT_TRUE(simulation.start(error)) << error;
    platform::World* world = simulation.world();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(simulation.framesLeft(16), 16);
    // Steps of 16 frames, cut short at the end as the viewer asks for them.
    int frames = 0;
    while (simulation.running()) {
        const int steps = simulation.framesLeft(16);
        // Also keeps the loop from spinning for ever: no frames left while the run still says it
        // is running would never move it on.
        ASSERT_GT(steps, 0);
        for (int i = 0; i < steps; ++i) {
            world->step();
            simulation.afterFrame();
        }
        frames += steps;
    }
    EXPECT_EQ(frames, 720);
    EXPECT_EQ(simulation.framesLeft(16), 0);
    // The time follows the world's clock at each frame, while the population stays that of the
    // last sample: at 10 s, which is frame 600. The sample at 12 s is there only once finish has
    // been called.
    EXPECT_DOUBLE_EQ(simulation.figures().gameTime, world->time().time);
    EXPECT_EQ(simulation.figures().citizensAlive, 600) << "as of the sample at 10 s";
    ASSERT_TRUE(simulation.finish(error)) << error;
    // The world goes with finish, so the pointer taken above is not used past this point.
    EXPECT_EQ(simulation.world(), nullptr);
    EXPECT_EQ(simulation.summary().frames, 720);
    EXPECT_DOUBLE_EQ(simulation.summary().samples.back().gameTime, 12.0);

    // Closed after 7 s: the timeline's last row is at 7 s, and the report is whole.
    options.report = (dir.path() / "early").string();
    // 420 frames at 60 a second are 7 s, which makes three samples: at 0, at 5 and the one finish
    // adds where the run was left.
    Simulation early(options, out, false);
    early.setProbeFactory([](platform::World&) { return std::make_unique<CountingProbe>(); });
    ASSERT_TRUE(early.prepare(error)) << error;
    ASSERT_TRUE(early.start(error)) << error;
    for (int i = 0; i < 420; ++i) {
        early.world()->step();
        early.afterFrame();
    }
    ASSERT_TRUE(early.finish(error)) << error;
    const auto& samples = early.summary().samples;
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_NEAR(samples.back().gameTime, 7.0, 1e-4);
    EXPECT_EQ(early.summary().frames, 420);
    for (const auto& name : kReportFiles)
        EXPECT_TRUE(fs::exists(fs::path(*options.report) / name)) << name;
}

// The files written as the run goes: every event of the crowd, every citizen at each agents
// sample; and the summary's provenance and true extremes.
TEST_F(SimulationTest, EventsAgentsAndProvenanceDescribeTheRun) {
    auto options = yardOptions("streams");
    options.agentsEvery = 10.0;
    // Set by hand, as no command line is parsed here; the provenance has to repeat it word for
    // word.
    options.commandLine = {"folkvale", "simulate", "--agents", "10"};
    auto files = runReport(options);
    const fs::path report = *options.report;

    const auto events = csvRows(files["events.csv"]);
    ASSERT_GT(events.size(), 1u);
    EXPECT_EQ(events[0], folkvale::EventsCsv::columns());
    // Events counted by kind, which is the third cell of a row. The totals in the summary are
    // checked against these counts, so the two accounts of the run must agree.
    std::map<std::string, int> kinds;
    for (std::size_t i = 1; i < events.size(); ++i) {
        ASSERT_EQ(events[i].size(), events[0].size()) << i;
        ++kinds[events[i][2]];
    }
    EXPECT_EQ(kinds["created"], 6);
    EXPECT_GT(kinds["production"], 0) << "the yard's baker produces";
    EXPECT_GT(kinds["link_started"], 0);

    auto summary = nlohmann::json::parse(files["summary.json"]);
    const auto& totals = summary["totals"];
    // One row for each event, less the header.
    EXPECT_EQ(totals["events"].get<int>(), static_cast<int>(events.size()) - 1);
    EXPECT_EQ(totals["links_started"].get<int>(), kinds["link_started"]);
    EXPECT_EQ(totals["links_ended"].get<int>(), kinds["link_ended"]);
    EXPECT_EQ(totals["matings"].get<int>(), kinds["mating"]);
    EXPECT_EQ(totals["became_zombie"].get<int>(), kinds["became_zombie"]);
    EXPECT_EQ(totals["rebirths"].get<int>(), kinds["reborn"]);
    // Every link that ended had started; the rest are still on.
    EXPECT_GE(kinds["link_started"], kinds["link_ended"]);
    // Starts without an end may number up to twice the highest count of links in progress: with a
    // highest of 2, up to 4 may be open.
    EXPECT_LE(kinds["link_started"] - kinds["link_ended"],
              totals["links_in_progress_highest"].get<int>() * 2);
    // The empty yard before the first citizen is not the lowest population.
    EXPECT_EQ(totals["citizens_alive_lowest"].get<int>(), 6);
    EXPECT_EQ(totals["citizens_alive_highest"].get<int>(), 6);

    const auto& provenance = summary["provenance"];
    EXPECT_EQ(provenance["version"], folkvale::BuildInfo::version());
    EXPECT_EQ(provenance["git_commit"], folkvale::BuildInfo::gitCommit());
    EXPECT_FALSE(provenance["compiler"].get<std::string>().empty());
    EXPECT_FALSE(provenance["build_type"].get<std::string>().empty());
    EXPECT_EQ(provenance["command_line"], nlohmann::json(options.commandLine));
    std::string error;
    // The digests are worked out again from the files named in the options, so the report must
    // describe those and not the copies the run may make in its own assets folder.
    EXPECT_EQ(provenance["sha256"]["scene"], *folkvale::FileDigest::sha256(options.scene, error));
    EXPECT_EQ(provenance["sha256"]["population"],
              *folkvale::FileDigest::sha256(*options.population, error));
    const auto& templates = provenance["sha256"]["templates"];
    for (const char* used : {"templates/CitizenWoman", "templates/CitizenMan", "templates/Baker"}) {
        ASSERT_TRUE(templates.contains(used)) << used << " in " << templates.dump();
        // A SHA-256 digest is 256 bits, which is 64 hexadecimal digits.
        EXPECT_EQ(templates[used].get<std::string>().size(), 64u);
    }
    // Start time and host differ from run to run, so they have to be in the measured block, the
    // part expectSameReports leaves out.
    EXPECT_TRUE(summary["measured"].contains("started_at"));
    EXPECT_TRUE(summary["measured"].contains("host"));

    // The citizens at 0 (as the first frame left them: nobody yet, they appear one every
    // 0.05 s), when the six are all there, and at 10, 20 and 30 s, each with its whole genome.
    const auto agents = csvRows(fileText(report / "agents.csv"));
    // Pairs of a sample's time and its number of rows. Rows are grouped while the time in their
    // first cell stays the same, so those of one sample must stand together. A sample with nobody
    // in it leaves no row, hence four groups and not five.
    std::vector<std::pair<std::string, int>> rowsAt;
    for (std::size_t i = 1; i < agents.size(); ++i) {
        if (rowsAt.empty() || rowsAt.back().first != agents[i][0]) rowsAt.emplace_back(agents[i][0], 0);
        ++rowsAt.back().second;
    }
    ASSERT_EQ(rowsAt.size(), 4u) << fileText(report / "agents.csv");
    // Six citizens at one every 0.05 s are all there after about 0.3 s, so this sample falls
    // between 0 and 1 s.
    EXPECT_GT(std::stod(rowsAt[0].first), 0.0);
    EXPECT_LT(std::stod(rowsAt[0].first), 1.0);
    for (const auto& [at, rows] : rowsAt) EXPECT_EQ(rows, 6) << at;
    const std::size_t genome = columnOf(agents[0], "genome");
    // columnOf gives the header's size for a missing column, which must not be used as an index in
    // the loop below.
    ASSERT_LT(genome, agents[0].size());
    for (std::size_t i = 1; i < agents.size(); ++i) {
        ASSERT_EQ(agents[i].size(), agents[0].size()) << i;
        EXPECT_EQ(agents[i][genome].find_first_not_of("01"), std::string::npos);
        EXPECT_EQ(agents[i][genome].size(), 42u);
    }
    EXPECT_EQ(rowsAt[1].first, "10.000");
    EXPECT_EQ(agents.back()[0], "30.000");

    // The first sample, before anybody lives: no means and no indices, blank cells.
    const auto timeline = csvRows(files["timeline.csv"]);
    const std::size_t energy = columnOf(timeline[0], "energy_mean");
    const std::size_t shannon = columnOf(timeline[0], "shannon");
    // Row 1 is the sample at 0 and row 2 the one taken when the starting population is complete,
    // the first with anybody to average over.
    EXPECT_EQ(timeline[1][energy], "");
    EXPECT_EQ(timeline[1][shannon], "");
    EXPECT_NE(timeline[2][energy], "");
    EXPECT_EQ(files["debug.log"].find("NaN"), std::string::npos) << "no statistics line over nobody";

    // Without events.csv when asked so.
    options.events = false;
    options.report = (dir.path() / "quiet-events").string();
    // The returned texts are not used: for the file left out, the map would hold only the read
    // error.
    runReport(options);
    EXPECT_FALSE(fs::exists(fs::path(*options.report) / "events.csv"));
}

}  // namespace

namespace {

// The yard's scene, naming its population file (a resource of the assets) or none.
std::string yardNaming(const std::string& population, int quantity = 6) {
    // The population key is put in right after the scene's name by overwriting the first
    // head.size() characters with the same text and the key. This holds only while yardScene
    // begins with exactly that head. An empty name leaves the scene as it is.
    std::string scene = folkvale_test::yardScene(quantity);
    const std::string head = R"({"name": "Yard", )";
    if (!population.empty())
        scene.replace(0, head.size(), head + "\"population\": \"" + population + "\", ");
    return scene;
}

// A scene runs with its own population data and never another scene's: the file it names,
// or its manager's settings alone (the assets' population file is the town's).
TEST_F(SimulationTest, AScenesOwnPopulationDataIsWhatRunsWithIt) {
    // The scene's population name is looked up below this folder, so the overlay has to live until
    // both runs are over.
    folkvale::AssetsOverlay assets;
    std::string error;
    ASSERT_TRUE(assets.create(platform::Resources::assetsRoot(), std::nullopt, error)) << error;
    const fs::path own = assets.root() / "Folkvale" / "Yard" / "population.xml";
    fs::create_directories(own.parent_path());
    ASSERT_TRUE(folkvale::TextFile::write(own, folkvale_test::yardPopulation(4), error)) << error;

    struct Case {
        const char* name;
        std::string population;  // what the scene names
        int created;
        std::string file;
    };
    // The file holds 4 citizens and the scene's manager 6, so the number created tells which of
    // the two the run used.
    const Case cases[] = {
        {"its own file", "Folkvale/Yard/population", 4, own.string()},
        {"none: its manager's settings", "", 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulateOptions o;
        // The first letter of the case's name keeps the scene files and report folders apart, as
        // in Yard-i.json and Yard-n.json; a further case needs a name with another first letter.
        o.scene = dir.write(std::string("Yard-") + c.name[0] + ".json", yardNaming(c.population))
                      .string();
        o.minutes = 0.05;
        o.quiet = true;
        o.report = (dir.path() / (std::string("own-") + c.name[0])).string();
        const auto summary = nlohmann::json::parse(runReport(o)["summary.json"]);
        EXPECT_EQ(summary["totals"]["citizens_created"].get<int>(), c.created);
        EXPECT_EQ(summary["population"]["file"].get<std::string>(), c.file);
    }
}

// What cannot run is refused before the run starts, saying why.
TEST_F(SimulationTest, AScenesPopulationOffItsMeshOrMissingIsRefused) {
    std::string shedAnchor = folkvale_test::yardScene(6);
    const std::string gate = R"("AnchorGate", "position": [10, 0, -10])";
    ASSERT_NE(shedAnchor.find(gate), std::string::npos);
    shedAnchor.replace(shedAnchor.find(gate), gate.size(), R"("AnchorGate", "position": [6, 0, 6])");
    // Each case has a scene and a part of the message it must give. In the last one the three
    // characters of the quoted x become 12, so the text is still valid JSON but the population is
    // a number instead of a name.
    const struct {
        const char* name;
        std::string scene;
        std::string error;
    } cases[] = {
        {"manager's anchor in the shed", shedAnchor,
         "the population manager's anchor 2 at (6, 0, 6) is off the walkable mesh of the scene "
         "\"Yard\""},
        {"a file that is not there", yardNaming("Folkvale/Nowhere/population"),
         "names \"Folkvale/Nowhere/population\", which is no population file in"},
        {"not a name", yardNaming("x").replace(yardNaming("x").find("\"x\""), 3, "12"),
         "must name a population file of the assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulateOptions o;
        o.scene = dir.write("Refused.json", c.scene).string();
        o.quiet = true;
        o.report = (dir.path() / "refused").string();
        std::ostringstream out;
        Simulation simulation(o, out, false);
        std::string error;
        EXPECT_FALSE(simulation.prepare(error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // rfind from position 0 can match only at the very start, so this checks that the message
        // begins with the option at fault.
        EXPECT_EQ(error.rfind("--scene: ", 0), 0u) << error;
        EXPECT_FALSE(fs::exists(dir.path() / "refused")) << "nothing written";
    }
}

// A big crowd made at once takes a while: Ctrl-C or SIGTERM meanwhile stops the making at
// the next citizen, and the run ends there with its report.
TEST_F(SimulationTest, ASignalWhileTheCrowdIsMadeAtOnceStopsTheMakingAndTheRun) {
    auto options = yardOptions("signalled", 40);
    options.spawnAtOnce = true;
    options.minutes = 1.0;
    std::ostringstream out;
    Simulation simulation(options, out, false);
    int created = 0;
    // Declared after the counter and the simulation, so it is destroyed before them and the
    // listener never outlives the counter it refers to.
    crowd::CrowdEvents::Subscription signalAtTen;
    // The probe comes after the crowd's state is made afresh, so its listener stays.
    simulation.setProbeFactory([&](platform::World& world) {
        // std::raise returns only after the handler has run, so the run knows of the signal before
        // the next citizen is due. The handler must be the run's own by then, as the default
        // action of SIGINT would end the test process.
        signalAtTen = crowd::CrowdEvents::Subscription([&](const crowd::CrowdEvent& e) {
            if (e.kind == crowd::CrowdEvent::Kind::Created && ++created == 10) std::raise(SIGINT);
        });
        return std::make_unique<folkvale::CrowdProbe>(world);
    });
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.run(error)) << error;
    EXPECT_EQ(simulation.summary().interruptedBy, SIGINT);
    // Exactly the ten made when the signal came, out of 40: the making stops between two citizens
    // and the eleventh is not begun.
    EXPECT_EQ(simulation.summary().citizensCreated, 10);
    EXPECT_EQ(simulation.summary().frames, 1) << "no frame after the one the making followed";
    EXPECT_TRUE(fs::exists(fs::path(*options.report) / "summary.json"));
}

}  // namespace

// The game's city runs with its own crowd and without the game's scripts, the same on one
// thread as on three; a component no layer knows is kept, for the scene's load to report.
TEST_F(SimulationTest, TheGamesCityRunsItsCrowdWithoutTheGamesScripts) {
    std::string error;
    const auto city = folkvale::SceneChoice::resolve("Gameplay", error);
    ASSERT_TRUE(city) << error;
    // Counts the components of one type in the objects and all their children. It is a
    // std::function because a lambda has no name of its own to call itself by; it holds a
    // reference to this variable, so it must not be used outside this test.
    std::function<int(const std::vector<platform::ObjectDescription>&, const std::string&)> count =
        [&](const auto& objects, const std::string& type) {
            int n = 0;
            for (const auto& o : objects) {
                for (const auto& c : o.components) n += c.type == type ? 1 : 0;
                n += count(o.children, type);
            }
            return n;
        };
    for (const char* script : {"MainScript", "CityScenery", "Player", "AdManager", "PowerUpRotation"})
        EXPECT_EQ(count(city->description().objects, script), 0) << script;
    EXPECT_EQ(count(city->description().objects, "Canvas"), 0) << "the game's screens";
    // Also shows that the description is not simply empty, which would satisfy the zero counts
    // above.
    for (const char* kept : {"PopulationManager", "NavMeshSource", "BoxCollider", "Rigidbody"})
        EXPECT_GT(count(city->description().objects, kept), 0) << kept;

    std::map<std::string, std::string> reports[2];
    for (int threads : {1, 3}) {
        SimulateOptions o;
        o.scene = "Gameplay";
        o.minutes = 0.25;
        o.quiet = true;
        o.threads = threads;
        o.report = (dir.path() / ("city" + std::to_string(threads))).string();
        reports[threads == 1 ? 0 : 1] = runReport(o);
    }
    const auto summary = nlohmann::json::parse(reports[0]["summary.json"]);
    EXPECT_EQ(summary["totals"]["citizens_created"].get<int>(), 180) << "0.6 of 300 at the default quality";
    EXPECT_NE(summary["population"]["file"].get<std::string>().find("Folkvale/Gameplay/population.xml"),
              std::string::npos);
    expectSameReports(reports[0], reports[1]);

    const std::string unknown = folkvale_test::yardScene(4);
    const std::string manager = R"({"type": "PopulationManager")";
    ASSERT_NE(unknown.find(manager), std::string::npos);
    // The component's type loses one letter. The replacement relies on the check above: a text not
    // found would give a position past the end, and replace would throw.
    std::string typo = unknown;
    typo.replace(typo.find(manager), manager.size(), R"({"type": "PopulationManagr")");
    // resolve takes a file's path as well as a scene's name. It succeeds with the unknown type and
    // keeps the component in the description.
    const auto typed = folkvale::SceneChoice::resolve(dir.write("Typo.json", typo).string(), error);
    ASSERT_TRUE(typed) << error;
    EXPECT_EQ(count(typed->description().objects, "PopulationManagr"), 1);
}
