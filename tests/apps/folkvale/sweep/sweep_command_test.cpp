/*
 * Runs the sweep command from its arguments to the files it leaves, on a small scene and
 * population written to a temporary folder. The command itself runs inside the test process, while
 * each simulation is a program it starts, either the real one or a shell script standing in for
 * it. Tests then read the status, the printed text, the tables and the run folders. Many run the
 * same folder twice, because what the first sweep left decides which runs the second still has to
 * do.
 */
#include "apps/folkvale/sweep/sweep_command.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include <unistd.h>

#include "apps/folkvale/sweep/folder_lock.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "apps/folkvale/folkvale_test_support.hpp"

namespace {

namespace fs = std::filesystem;

// A sweep's exit status with the text it sent to each stream. Arguments that do not parse give
// status 2 and an error text only.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be read comes back as its error in parentheses, so a failed comparison prints
// the reason instead of stopping the test.
std::string fileText(const fs::path& file) {
    std::string error;
    auto text = folkvale::TextFile::read(file, error);
    return text ? *text : "(" + error + ")";
}

// Counts line breaks, so a last line without one is not counted.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The yard, two points by two seeds of six game seconds.
class SweepCommandTest : public ::testing::Test {
protected:
    SweepCommandTest() {
        // The command runs in this process and class-wide state outlives a test, so it is reset
        // here and again in the destructor.
        crowd::resetClassWideState();
        scene = dir.write("Yard.json", folkvale_test::yardScene(4));
        population = dir.write("yard.xml", folkvale_test::yardPopulation(4));
        // Two values by two seeds make the four runs p000-seed1, p000-seed2, p001-seed1 and
        // p001-seed2, where p000 has the period 0.0 and p001 has 2.0. The scene and population
        // must be written first, as the plan names their paths.
        plan = writePlan("plan.toml", "[grid]\n\"Folkvale/Log.indicesPeriod\" = [0.0, 2.0]\n");
        out = dir.path() / "sweep";
    }
    ~SweepCommandTest() override { crowd::resetClassWideState(); }

    // The rest goes last because it may open a table such as [grid], and in TOML the keys after a
    // table's header belong to that table. Minutes of 0.1 are 6 s of game time.
    fs::path writePlan(const std::string& name, const std::string& rest) {
        return dir.write(name, "scene = \"" + scene.string() + "\"\npopulation = \"" +
                                   population.string() +
                                   "\"\nminutes = 0.1\nsample_every = 2\nseeds = [1, 2]\n" + rest);
    }

    // A plan of one seed with its own minutes and sample_every.
    std::string timed(const std::string& minutes, const std::string& sampleEvery) {
        // Both values go in as raw text, so a caller can pass TOML's inf or nan. The counter gives
        // each plan a file of its own, since several are made in one test.
        return dir.write("timed-" + std::to_string(++plans) + ".toml",
                         "scene = \"" + scene.string() + "\"\npopulation = \"" + population.string() +
                             "\"\nminutes = " + minutes + "\nsample_every = " + sampleEvery +
                             "\nseeds = [1]\n")
            .string();
    }

    Outcome sweep(std::vector<std::string> args, const fs::path& program = FOLKVALE_PROGRAM) {
        CLI::App app;
        // The command adds itself to the app, so it has to exist before the arguments are parsed.
        folkvale::SweepCommand command(app);
        args.insert(args.begin(), "sweep");
        // CLI11 takes a vector of arguments in reverse order, last one first.
        std::reverse(args.begin(), args.end());
        std::ostringstream o, e;
        try {
            app.parse(args);
        } catch (const CLI::ParseError& error) {
            return {2, "", error.what()};
        }
        // The program started for each run. Tests pass a script here to make runs fail or stop.
        command.setProgram(program);
        const int status = command.run(o, e, false);
        return {status, o.str(), e.str()};
    }

    // Each line of Slurm options (after the plan, --slurm and --dry-run) stops with status 2
    // and its reason, writing nothing.
    using Refused = std::vector<std::pair<std::vector<std::string>, std::string>>;
    void expectRefusedArrays(const Refused& table) {
        // Each row is copied, not referenced, because the common arguments are put in front of its
        // own. That makes args[3] the row's first option in the failure message.
        for (auto [args, expected] : table) {
            args.insert(args.begin(), {plan.string(), "--slurm", "--dry-run"});
            auto outcome = sweep(args);
            EXPECT_EQ(outcome.status, 2) << args[3] << " " << args.back();
            EXPECT_NE(outcome.err.find(expected), std::string::npos) << outcome.err;
        }
        EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    }

    testing_support::TempDir dir;
    fs::path scene, population, plan, out;
    // Numbers the plan files written within one test, so that none overwrites another.
    int plans = 0;
};

TEST_F(SweepCommandTest, RunsEveryPointAndSeedThenResumesWhatIsNotComplete) {
    auto first = sweep({plan.string(), "--jobs", "3", "--out", out.string()});
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    EXPECT_EQ(lines(first.out), 5);  // a line per run, then where the tables are
    const std::string runs = fileText(out / "runs.csv");
    // A header and four rows.
    EXPECT_EQ(lines(runs), 5) << runs;
    EXPECT_EQ(runs.find("failed"), std::string::npos) << runs;
    // The cells are the run, its point number, the setting's value, the seed, the replicate and
    // the status, then an empty reason.
    EXPECT_NE(runs.find("\np001-seed2,1,2.0,2,0,complete,,"), std::string::npos) << runs;
    for (const char* f : {"timelines.csv", "sweep.png", "sweep.svg"}) EXPECT_TRUE(fs::is_regular_file(out / f)) << f;
    // Each run's timeline (0, the starting population complete, 2, 4, 6 s) under the run's
    // own columns.
    const std::string timelines = fileText(out / "timelines.csv");
    EXPECT_EQ(timelines.rfind("run,Folkvale/Log.indicesPeriod,seed,replicate,game_time_s,", 0), 0u);
    // A header and five rows for each of four runs, 21 lines in all.
    EXPECT_EQ(lines(timelines), 1 + 4 * 5);  // and the moment the starting population is complete

    // With nothing left to run, the tables are still written again and must come out the same to
    // the byte.
    auto again = sweep({plan.string(), "--out", out.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("4 of 4 runs already complete"), std::string::npos) << again.out;
    EXPECT_EQ(fileText(out / "runs.csv"), runs);

    // A run cut short (no summary) and a run of other settings (an edited plan) run again.
    fs::remove(out / "runs" / "p000-seed2" / "summary.json");
    // The edit changes the second value from 2.0 to 3.0, which outdates both runs of p001. With
    // p000-seed2 cut short as well, p000-seed1 is the one run still complete.
    auto edited = writePlan("edited.toml", "[grid]\n\"Folkvale/Log.indicesPeriod\" = [0.0, 3.0]\n");
    auto resumed = sweep({edited.string(), "--out", out.string()});
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.out.find("1 of 4 runs already complete"), std::string::npos) << resumed.out;
}

// The population file decides the quantity; an axis over it still gives each point the
// citizens it asks for.
TEST_F(SweepCommandTest, AQuantityAxisGivesTheCitizensAsked) {
    // The population file asks for 4 citizens, so neither 2 nor 5 could come from it by chance.
    const auto quantities = writePlan("quantity.toml", "[grid]\n\"Folkvale/PopulationManager.quantity\" = [2, 5]\n");
    auto outcome = sweep({quantities.string(), "--jobs", "2", "--out", out.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::istringstream runs(fileText(out / "runs.csv"));
    std::string header, row;
    std::getline(runs, header);
    std::vector<std::string> names;
    // Here row holds one column name at a time; in the loop below, header does the same for the
    // cells.
    for (std::istringstream cells(header); std::getline(cells, row, ',');) names.push_back(row);
    // The column is found by its name, so new columns do not break the test. If the name is
    // absent, the distance equals the number of names and the next check stops the test.
    const auto column = std::find(names.begin(), names.end(), "citizens_created") - names.begin();
    ASSERT_LT(column, static_cast<long>(names.size())) << header;
    int rows = 0;
    while (std::getline(runs, row)) {
        std::vector<std::string> cells;
        for (std::istringstream in(row); std::getline(in, header, ',');) cells.push_back(header);
        // Cell 2 is the point's own value of the axis, after the run's name and the point number.
        EXPECT_EQ(cells[static_cast<std::size_t>(column)], cells[2]) << row;  // created = asked
        ++rows;
    }
    // Without this count, a table with no rows would pass the loop unchecked.
    EXPECT_EQ(rows, 4);
}

// The population file decides the radius and adds its workers after the manager's own:
// points over them give each run the value asked, and what the file holds in a form of its
// own is refused before any run, naming the file.
TEST_F(SweepCommandTest, PointsVaryThePopulationFilesRadiusAndWorkers) {
    // A list of points is taken as written, not crossed as a grid is: radius 3 goes with 2 workers
    // and radius 8 with 0.
    const auto varied = writePlan("population.toml",
                                  "points = [{ \"Folkvale/PopulationManager.influenceRadius\" = 3, "
                                  "\"Folkvale/PopulationManager.workersDB.list.1.count\" = 2 },\n"
                                  "          { \"Folkvale/PopulationManager.influenceRadius\" = 8, "
                                  "\"Folkvale/PopulationManager.workersDB.list.1.count\" = 0 }]\n");
    auto outcome = sweep({varied.string(), "--jobs", "2", "--out", out.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"p000-seed1", 3, 2}, {"p000-seed2", 3, 2}, {"p001-seed1", 8, 0}, {"p001-seed2", 8, 0}};
    for (const auto& [run, radius, count] : expected) {
        const auto params = nlohmann::json::parse(fileText(out / "runs" / run / "params.json"));
        const auto& entry = params["population"]["entries"][0];
        EXPECT_EQ(entry["anchor_radius"], radius) << run;
        // Worker 1 of the manager's list is worker 0 of the file's entry, because the manager's
        // own worker comes first at index 0.
        EXPECT_EQ(entry["workers"][0]["count"], count) << run;
    }

    // The outer brackets hold the axis's values, so the anchors axis has one value, which is
    // itself a list.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"[grid]\n\"Folkvale/PopulationManager.anchors\" = [[\"AnchorWell\"]]\n", "decides the anchors"},
        {"[grid]\n\"Folkvale/PopulationManager.workersDB.list.1.actor\" = [\"templates/Baker\"]\n",
         "decides this worker"},
    };
    for (const auto& [rest, why] : refused) {
        const auto bad = writePlan("refused-" + std::to_string(++plans) + ".toml", rest);
        // These sweeps get a folder of their own, apart from the finished runs above.
        auto refusal = sweep({bad.string(), "--out", (dir.path() / "refused").string()});
        EXPECT_EQ(refusal.status, 2) << rest;
        EXPECT_NE(refusal.err.find(why), std::string::npos) << refusal.err;
        EXPECT_NE(refusal.err.find("yard.xml"), std::string::npos) << refusal.err;
    }
}

TEST_F(SweepCommandTest, TheSameRunFoldersWhateverTheJobsAndThreads) {
    // The measured part, which holds the thread count among others, may differ between two sweeps
    // of the same plan, so it is left out of the comparison.
    auto summaryWithoutMeasured = [](const fs::path& file) {
        auto j = nlohmann::json::parse(fileText(file));
        j.erase("measured");
        return j;
    };
    ASSERT_EQ(sweep({plan.string(), "--jobs", "1", "--out", out.string()}).status, 0);
    const fs::path one = dir.path() / "one";
    // The first sweep's folder is moved away so that the second can use the same --out. Left in
    // place, its runs would count as complete and nothing would run again.
    fs::rename(out, one);
    ASSERT_EQ(sweep({plan.string(), "--jobs", "4", "--threads", "2", "--out", out.string()}).status, 0);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(one / "runs")) {
        if (!entry.is_regular_file()) continue;
        // The same path under the other sweep: one/runs/p000-seed1/x is held against
        // out/runs/p000-seed1/x.
        const fs::path other = out / entry.path().lexically_relative(one);
        if (entry.path().filename() == "summary.json") {
            // Shows that --threads did reach the runs; otherwise the two sweeps would be alike for
            // the wrong reason.
            EXPECT_EQ(nlohmann::json::parse(fileText(entry.path()))["measured"]["threads"], 1);
            EXPECT_EQ(nlohmann::json::parse(fileText(other))["measured"]["threads"], 2);
            auto a = summaryWithoutMeasured(entry.path()), b = summaryWithoutMeasured(other);
            for (auto* j : {&a, &b}) {
                (*j)["options"].erase("report");
                (*j)["provenance"].erase("command_line");  // it names the threads
            }
            EXPECT_EQ(a, b) << other;
        } else {
            EXPECT_EQ(fileText(entry.path()), fileText(other)) << other;
        }
        ++compared;
    }
    // The loop above starts from the first sweep's files, so a file found just in the second would
    // go unseen without this count.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out / "runs")) files += entry.is_regular_file();
    EXPECT_EQ(compared, files);
    EXPECT_GE(compared, 4 * 8);  // every report file of four runs
    EXPECT_EQ(fileText(one / "runs.csv"), fileText(out / "runs.csv"));
    EXPECT_EQ(fileText(one / "timelines.csv"), fileText(out / "timelines.csv"));
}

TEST_F(SweepCommandTest, AFailedRunIsRecordedAndTheOthersGoOn) {
    // A program that fails the runs of seed 2 and runs the others.
    const auto flaky = dir.write("flaky.sh", std::string("#!/bin/sh\ncase \"$*\" in *\"--seed 2 \"*) "
                                                         "echo 'folkvale simulate: the disk is full' >&2; exit 1;; esac\n"
                                                         "exec '") + FOLKVALE_PROGRAM + "' \"$@\"\n");
    // The sweep starts the script as a program, so it needs the right to execute.
    fs::permissions(flaky, fs::perms::owner_all);
    auto failing = sweep({plan.string(), "--jobs", "2", "--out", out.string()}, flaky);
    // Status 1 means the sweep ran but not every run is complete, as against 2 for a sweep refused
    // at the start.
    EXPECT_EQ(failing.status, 1);
    EXPECT_NE(failing.err.find("2 of 4 runs failed"), std::string::npos) << failing.err;
    const std::string runs = fileText(out / "runs.csv");
    // What the run wrote to its error stream becomes the reason in the table.
    EXPECT_NE(runs.find("p000-seed2,0,0.0,2,0,failed,folkvale simulate: the disk is full,"), std::string::npos)
        << runs;
    EXPECT_NE(runs.find("p000-seed1,0,0.0,1,0,complete,"), std::string::npos) << runs;

    // The real program is back, and just the two failed runs are done again.
    auto mended = sweep({plan.string(), "--out", out.string()});
    EXPECT_EQ(mended.status, 0) << mended.err;
    EXPECT_NE(mended.out.find("2 of 4 runs already complete"), std::string::npos) << mended.out;
    EXPECT_EQ(fileText(out / "runs.csv").find("failed"), std::string::npos);
}

// A sweep sent SIGTERM starts no more runs, passes the signal on once to the runs going,
// waits for them and writes its tables; the same command then finishes the sweep.
TEST_F(SweepCommandTest, ASignalStopsTheSweepWithItsTablesWritten) {
    // The first run signals the sweep, then stops when the signal is passed on to it.
    const fs::path got = dir.path() / "run-got-sigterm";
    // The process signalled is this test, because the sweep runs inside it, and it lives on only
    // if the sweep handles SIGTERM. The shell runs its trap between commands, so the short sleeps
    // let it answer quickly. After 200 of them, about 10 s, the script ends by itself if no signal
    // is passed on.
    const auto signalling = dir.write(
        "signalling.sh", "#!/bin/sh\ntrap 'touch \"" + got.string() + "\"; exit 143' TERM\nkill -TERM " +
                             std::to_string(::getpid()) +
                             "\ni=0\nwhile [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n");
    fs::permissions(signalling, fs::perms::owner_all);
    auto stopped = sweep({plan.string(), "--jobs", "1", "--out", out.string()}, signalling);
    // A process ended by a signal is reported as 128 plus its number, and SIGTERM is 15.
    EXPECT_EQ(stopped.status, 143) << stopped.err;
    EXPECT_TRUE(fs::exists(got));
    // With one job at a time, the first run is the one interrupted and the other three never
    // start.
    EXPECT_NE(stopped.err.find("stopped by SIGTERM (runs interrupted: 1, not started: 3)"), std::string::npos)
        << stopped.err;
    const std::string runs = fileText(out / "runs.csv");
    // Runs that never started still have their rows, and being stopped is not listed as a failure.
    EXPECT_EQ(lines(runs), 5) << runs;
    EXPECT_EQ(runs.find("failed"), std::string::npos) << runs;

    auto finished = sweep({plan.string(), "--out", out.string()});
    EXPECT_EQ(finished.status, 0) << finished.err;
    const std::string after = fileText(out / "runs.csv");
    EXPECT_EQ(lines(after), 5) << after;
    for (const char* seed : {"p000-seed1,", "p000-seed2,", "p001-seed1,", "p001-seed2,"})
        EXPECT_NE(after.find(std::string(seed)), std::string::npos) << after;
    EXPECT_EQ(after.find("missing"), std::string::npos) << after;
    EXPECT_EQ(after.find("interrupted"), std::string::npos) << after;
}

// Only a run that ran its whole time, wrote everything and did not fail is complete: a run
// that failed after writing its report, a report marked interrupted and one of part of the
// game time are listed as such, left out of timelines.csv and run again.
TEST_F(SweepCommandTest, ReportsOfPartOfARunOrOfAFailedRunAreNotComplete) {
    // Seed 2's runs write their whole report, then fail.
    const auto lateFailure = dir.write(
        "late.sh", std::string("#!/bin/sh\n'") + FOLKVALE_PROGRAM +
                       "' \"$@\" || exit $?\ncase \"$*\" in *\"--seed 2 \"*) "
                       "echo 'folkvale simulate: cannot write \"events.csv\"' >&2; exit 1;; esac\n");
    fs::permissions(lateFailure, fs::perms::owner_all);
    auto first = sweep({plan.string(), "--jobs", "2", "--out", out.string()}, lateFailure);
    EXPECT_EQ(first.status, 1) << first.err;

    // Changes some fields of a run's finished summary and leaves the others as they are, so the
    // report looks like that of a run cut short.
    const auto doctor = [&](const std::string& run, const nlohmann::json& patch) {
        const fs::path file = out / "runs" / run / "summary.json";
        auto j = nlohmann::json::parse(fileText(file));
        j.merge_patch(patch);
        std::string error;
        ASSERT_TRUE(folkvale::TextFile::write(file, j.dump(2), error)) << error;
    };
    doctor("p000-seed1", {{"interrupted", true}, {"interrupted_by", "SIGTERM"}, {"game_seconds", 2.5}});
    // No interrupted mark is set here, so the run has to be judged by its game time: 0 of the 6 s
    // that 0.1 minutes asks for.
    doctor("p001-seed1", {{"frames", 0}, {"game_seconds", 0}});

    // Collecting starts no runs. It judges what is in the folder and writes the tables, with
    // status 1 because runs are not complete.
    auto collected = sweep({plan.string(), "--collect", "--out", out.string()});
    EXPECT_EQ(collected.status, 1);
    EXPECT_NE(collected.out.find("collected 0 of 4 runs"), std::string::npos) << collected.out;
    const std::string runs = fileText(out / "runs.csv");
    // A reason that holds quotation marks is wrapped in quotation marks and its own are doubled,
    // as CSV needs.
    const std::vector<std::string> rows = {
        "p000-seed1,0,0.0,1,0,interrupted,interrupted by SIGTERM at 2.5 s of game time\n",
        "p001-seed1,1,2.0,1,0,interrupted,ran 0 of 6.0 s of game time\n",
        "p000-seed2,0,0.0,2,0,failed,\"folkvale simulate: cannot write \"\"events.csv\"\"\"\n",
        "p001-seed2,1,2.0,2,0,failed,\"folkvale simulate: cannot write \"\"events.csv\"\"\"\n",
    };
    for (const auto& row : rows) EXPECT_NE(runs.find(row), std::string::npos) << row << "\n" << runs;
    // With no complete run there is not even a header line.
    EXPECT_EQ(lines(fileText(out / "timelines.csv")), 0);

    auto again = sweep({plan.string(), "--out", out.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    // The line about complete runs is left out when there are none.
    EXPECT_EQ(again.out.find("already complete"), std::string::npos) << again.out;
    const std::string rerun = fileText(out / "runs.csv");
    for (const char* run : {"p000-seed1", "p001-seed1", "p000-seed2", "p001-seed2"})
        EXPECT_NE(rerun.find(std::string(run) + "," + (run[3] == '0' ? "0,0.0," : "1,2.0,") +
                             (run[9] == '1' ? "1" : "2") + ",0,complete,,"),
                  std::string::npos)
            << run << "\n" << rerun;
}

TEST_F(SweepCommandTest, ArrayTasksRunOneRunAndCollectListsWhatIsMissing) {
    // Tasks count the seeds within each point: 0 is p000-seed1, 1 is p000-seed2, 2 is p001-seed1
    // and 3 is p001-seed2.
    auto task = sweep({plan.string(), "--task", "2", "--out", out.string()});
    ASSERT_EQ(task.status, 0) << task.err;
    EXPECT_TRUE(fs::is_regular_file(out / "runs" / "p001-seed1" / "summary.json"));
    EXPECT_FALSE(fs::exists(out / "runs" / "p000-seed1"));

    auto collected = sweep({plan.string(), "--collect", "--out", out.string()});
    EXPECT_EQ(collected.status, 1);
    // A run with no report is listed with its task number, which is what has to be given to run it
    // again.
    EXPECT_NE(collected.out.find("task 0 (p000-seed1): missing\n"), std::string::npos) << collected.out;
    EXPECT_EQ(collected.out.find("task 2 "), std::string::npos) << collected.out;
    EXPECT_NE(collected.out.find("collected 1 of 4 runs"), std::string::npos) << collected.out;
    EXPECT_NE(fileText(out / "runs.csv").find("p000-seed1,0,0.0,1,0,missing,,"), std::string::npos);

    auto script = sweep({plan.string(), "--slurm", "--dry-run", "--partition", "short", "--time", "10:00",
                         "--threads", "4", "--out", out.string()});
    ASSERT_EQ(script.status, 0) << script.err;
    // One task for each of the four runs, numbered from 0 to 3.
    EXPECT_NE(script.out.find("#SBATCH --array=0-3\n"), std::string::npos) << script.out;
    EXPECT_NE(script.out.find("#SBATCH --partition=short\n#SBATCH --time=10:00\n"), std::string::npos);
    EXPECT_NE(script.out.find("#SBATCH --cpus-per-task=4\n"), std::string::npos) << script.out;
    // The plan is named by its absolute path, so the task finds it from whatever folder it starts
    // in. The task number stands in double quotes because the shell has to fill it in when the job
    // runs.
    EXPECT_NE(script.out.find(" sweep '" + fs::absolute(plan).string() +
                              "' --task \"$SLURM_ARRAY_TASK_ID\" --threads 4 --out '" + out.string() + "'\n"),
              std::string::npos)
        << script.out;
    EXPECT_FALSE(fs::exists(out / "sweep.sbatch"));  // a dry run writes nothing
}

// The array tasks get the sweep's own settings, and no name from outside can end a line of
// the script or change what Slurm or the shell does with it.
TEST_F(SweepCommandTest, AnArrayCarriesTheSweepsSettingsAndQuotesEveryName) {
    // One folder name with a space, a percent sign, both kinds of quotation mark, a command
    // substitution and a comment sign.
    const fs::path hostile = dir.path() / "we ird %x \"q\" 'a' $(touch pwned) #c";
    const auto settings = dir.write("s.toml", "\"Folkvale/Log.indicesPeriod\" = 3.0\n");
    auto script = sweep({plan.string(), "--slurm", "--dry-run", "--out", hostile.string(), "--set-file",
                         settings.string(), "--set", "Folkvale/PopulationManager.heightAnchors=2"});
    ASSERT_EQ(script.status, 0) << script.err;
    // In an #SBATCH line the name stands in double quotes with its own escaped. The percent sign
    // is doubled because Slurm fills in patterns such as %A and %a in log names.
    const std::string escaped = dir.path().string() + "/we ird %%x \\\"q\\\" 'a' $(touch pwned) #c";
    EXPECT_NE(script.out.find("#SBATCH --output=\"" + escaped + "/logs/slurm-%A_%a.out\"\n"), std::string::npos)
        << script.out;
    // The shell reads this line, so the rules differ: single quotes hold everything literally, a
    // single quote inside is written '\'' and the percent sign stays single.
    EXPECT_NE(script.out.find(" --out '" + dir.path().string() + "/we ird %x \"q\" '\\''a'\\'' $(touch pwned) #c'"
                              " --set-file '" + settings.string() +
                              "' --set 'Folkvale/PopulationManager.heightAnchors=2'\n"),
              std::string::npos)
        << script.out;

    // Some characters are refused and not escaped: a line break would end the #SBATCH line and let
    // the rest of the name start a new one.
    expectRefusedArrays({
        {{"--out", (dir.path() / "a\nb").string()}, "--out: \""},
        {{"--out", (dir.path() / "a\rb").string()}, "holds a line break or another control character"},
        {{"--out", (dir.path() / "a\\b").string()}, "holds a backslash"},
    });
}

// What sites ask of a job: an account, a QOS, the memory, and any other sbatch option, each
// its own #SBATCH line, read by sbatch as given.
TEST_F(SweepCommandTest, AnArrayAsksForTheSitesAccountQosMemoryAndOtherOptions) {
    // The site's options are joined to --sbatch-option by an equals sign, because a separate value
    // that starts with dashes would be taken for an option of the sweep.
    auto script = sweep({plan.string(), "--slurm", "--dry-run", "--account", "proj-7", "--qos", "long",
                         "--mem", "4G", "--sbatch-option=--constraint=avx2",
                         "--sbatch-option=--comment=a \"b\" c", "--out", out.string()});
    ASSERT_EQ(script.status, 0) << script.err;
    EXPECT_NE(script.out.find("#SBATCH --account=proj-7\n#SBATCH --qos=long\n#SBATCH --mem=4G\n"
                              "#SBATCH \"--constraint=avx2\"\n#SBATCH \"--comment=a \\\"b\\\" c\"\n"),
              std::string::npos)
        << script.out;
    // The plan check measured a run, for the --time and --mem to ask for.
    const auto cost = script.out.find("\n# a run takes about ");
    ASSERT_NE(cost, std::string::npos) << script.out;
    const auto memory = script.out.find("M of memory here (run 0, the population's citizens, measured over "
                                        "0.1 min of game time); ask for more with --time and --mem\n",
                                        cost);
    EXPECT_NE(memory, std::string::npos) << script.out;
    // The text before the figures is 21 characters long with its line break. From there on,
    // nothing but digits, colons, spaces and the word "and" may come before the M, so the time and
    // the memory are real figures whatever their values.
    EXPECT_EQ(script.out.find_first_not_of("0123456789: and", cost + 21), memory) << script.out;
    auto plainScript = sweep({plan.string(), "--slurm", "--dry-run", "--out", out.string()});
    // Slurm's own default memory applies unless --mem is given; the measured figure stays a
    // remark.
    EXPECT_EQ(plainScript.out.find("#SBATCH --mem"), std::string::npos) << plainScript.out;

    // An amount of memory needs digits and at most one unit letter here, so 4G passes while 4GB
    // and G do not. Options the script depends on, such as --array and --output, cannot be given a
    // second time.
    expectRefusedArrays({
        {{"--account", "a b"}, "--account: \"a b\" is not a Slurm name"},
        {{"--qos", "x;touch pwned"}, "--qos: \"x;touch pwned\" is not a Slurm name"},
        {{"--mem", "4GB"}, "--mem: \"4GB\" is not an amount of memory"},
        {{"--mem", "G"}, "is not an amount of memory"},
        {{"--sbatch-option=constraint=avx2"}, "is not a long sbatch option"},
        {{"--sbatch-option=--comment=a\nb"}, "holds a line break or another control character"},
        {{"--sbatch-option=--array=0-1"}, "the sweep's script sets --array itself"},
        {{"--sbatch-option=--output=/tmp/x"}, "the sweep's script sets --output itself"},
    });
}

// A local sweep holds its folder alone; an array's tasks and --collect share it.
TEST_F(SweepCommandTest, NoSweepTaskCollectOrSubmissionGoesAheadInAFolderInUse) {
    // The lock is taken before any sweep has run, so its folder has to be made by hand.
    fs::create_directories(out);
    {
        // The inner block releases this lock at its end; the shared lock taken below could not be
        // had while it is held.
        folkvale::FolderLock local;
        std::string error;
        ASSERT_TRUE(local.take(out, folkvale::FolderLock::Kind::Alone, error)) << error;
        // The submission has no --dry-run here, so the refusal has to come before anything is
        // handed to Slurm.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--collect"}, {"--task", "0"}, {"--slurm"}, {"--collect", "--resubmit"}}) {
            std::vector<std::string> full = {plan.string(), "--out", out.string()};
            full.insert(full.end(), args.begin(), args.end());
            auto outcome = sweep(full);
            EXPECT_EQ(outcome.status, 1) << args[0];
            EXPECT_NE(outcome.err.find("another sweep is running in"), std::string::npos) << outcome.err;
        }
    }
    // This lock and the sweep's are held in the same process, so the lock has to keep apart two
    // holders in one process as well as two processes.
    folkvale::FolderLock task;
    std::string error;
    ASSERT_TRUE(task.take(out, folkvale::FolderLock::Kind::Shared, error)) << error;
    auto local = sweep({plan.string(), "--out", out.string()});
    EXPECT_EQ(local.status, 1);
    EXPECT_NE(local.err.find("another sweep is running in"), std::string::npos) << local.err;
    // A task asks for a shared lock, so it goes ahead beside the one held here.
    auto another = sweep({plan.string(), "--task", "1", "--out", out.string()});
    EXPECT_EQ(another.status, 0) << another.err;
    auto collected = sweep({plan.string(), "--collect", "--out", out.string()});
    // The one complete run is that of the task just done.
    EXPECT_NE(collected.out.find("collected 1 of 4 runs"), std::string::npos) << collected.err;
}

TEST_F(SweepCommandTest, BadSweepsStopWithStatusTwo) {
    const auto badPoint = writePlan("bad.toml", "[grid]\n\"Folkvale/Log.indicesPerod\" = [1.0]\n");
    // Arguments and a part of the message each must give. The list indices 00 and 01 are refused
    // for their leading zero, although 00 would read as the one valid index, 0. The 60000 brackets
    // are turned down at a fixed depth before nesting can exhaust the stack, and the byte 0xff
    // cannot occur in UTF-8.
    const std::vector<std::pair<std::vector<std::string>, std::string>> table = {
        {{badPoint.string()},
         "point 0 (Folkvale/Log.indicesPerod = 1.0): --set: Folkvale/Log.indicesPerod: Log has no "
         "setting \"indicesPerod\"; closest: \"indicesPeriod\""},
        {{(dir.path() / "gone.toml").string()}, "does not exist"},
        {{plan.string(), "--task", "4"}, "--task: 4 is not a task of the plan (0 to 3)"},
        {{plan.string(), "--slurm", "--dry-run", "--partition", "a;rm -rf /"}, "is not a partition name"},
        {{plan.string(), "--slurm", "--dry-run", "--time", "1\n#SBATCH"}, "is not a time limit"},
        {{plan.string(), "--out", scene.string()}, "is a file, not a folder"},
        {{plan.string(), "--set", "Folkvale/Lg.indicesPeriod=1"}, "closest: \"Log\""},
        {{plan.string(), "--analyse"}, "has no design"},
        // Each point is checked as simulate checks it: values a run would refuse stop the
        // sweep before it starts, and none crashes it.
        {{timed("inf", "2")}, "--minutes: inf is not a number of minutes above 0"},
        {{timed("1e9", "2")}, "--minutes: 1000000000 is not a number of minutes above 0"},
        {{timed("1", "inf")}, "--sample-every: inf is not a number of seconds above 0"},
        {{timed("1", "nan")}, "must be above 0"},
        {{plan.string(), "--set", "Folkvale/PopulationManager.workersDB.list.00.count=1"},
         "the list has 1 entries, numbered from 0"},
        {{writePlan("index.toml", "[grid]\n\"Folkvale/PopulationManager.workersDB.list.01.count\" = [1]\n")
              .string()},
         "the list has 1 entries, numbered from 0"},
        {{plan.string(), "--set", "Folkvale/Log.indicesPeriod=" + std::string(60000, '[')},
         "more than 256 levels deep"},
        {{plan.string(), "--set", "Folkvale/Log.indicesPeriod=\xff"}, "not valid UTF-8"},
    };
    for (const auto& [args, expected] : table) {
        auto outcome = sweep(args);
        EXPECT_EQ(outcome.status, 2) << args[0];
        EXPECT_NE(outcome.err.find(expected), std::string::npos) << outcome.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

// A Sobol design over the crowd's size and the run's length: the indices say the citizens
// made owe everything to the crowd's size and nothing to the minutes.
TEST_F(SweepCommandTest, ADesignRunsAndAnalyseWritesTheIndicesAndTheChart) {
    // Minutes from 0.04 to 0.1 are 2.4 to 6 s, so even the shortest run lasts past its first
    // sample at 2 s.
    const auto design = dir.write("design.toml", "scene = \"" + scene.string() + "\"\npopulation = \"" +
                                                     population.string() +
                                                     "\"\nsample_every = 2\nseeds = [1]\ndesign = \"sobol\"\n"
                                                     "samples = 4\n[ranges]\ncitizens = [1, 6]\n"
                                                     "minutes = [0.04, 0.1]\n");
    auto outcome = sweep({design.string(), "--jobs", "3", "--analyse", "--out", out.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err << outcome.out;
    // Four base samples over two settings take 4 * (2 + 2) = 16 runs, and the header makes 17
    // lines.
    EXPECT_EQ(lines(fileText(out / "runs.csv")), 1 + 4 * 4);
    const std::string csv = fileText(out / "sensitivity.csv");
    EXPECT_EQ(csv.rfind("output,setting,first_order,total_order,morris_mu,morris_mu_star,morris_sigma,samples\n", 0), 0u);
    // Returns the table's line that starts with the given cells, without its line break, or
    // "(none)" so that a missing row shows in the failure message.
    auto row = [&](const std::string& lead) {
        const auto at = csv.find("\n" + lead + ",");
        return at == std::string::npos ? std::string("(none)") : csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
    };
    // Steps in the crowd's size change the citizens made by exactly the range, 5.
    EXPECT_NE(row("citizens_created,citizens").find(",5,5,"), std::string::npos) << csv;
    // The last cell counts base samples, not the 16 runs.
    EXPECT_TRUE(row("citizens_created,citizens").ends_with(",4")) << csv;
    // Two runs that differ in nothing but their minutes make the same number of citizens, so each
    // effect is exactly 0, not merely close to it.
    EXPECT_EQ(row("citizens_created,minutes"), "citizens_created,minutes,0,0,0,0,0,4") << csv;
    for (const char* f : {"sensitivity.png", "sensitivity.svg", "sweep.png"}) EXPECT_TRUE(fs::is_regular_file(out / f)) << f;

    // --collect --analyse of the same folder gives the same indices.
    const std::string before = csv;
    // The table is removed first, so the old one cannot pass for the new.
    fs::remove(out / "sensitivity.csv");
    outcome = sweep({design.string(), "--collect", "--analyse", "--out", out.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err << outcome.out;
    EXPECT_EQ(fileText(out / "sensitivity.csv"), before);
}

}  // namespace
