/*
 * Carries a sweep from its plan to its tables and charts, either on this machine or through Slurm.
 * run() reads the plan and settles folder_ and program_, which the later steps depend on, and then
 * takes one path: runHere() for a single task or a local sweep, submit() for a job array,
 * collect() for what the tasks left. Results are read back from the run records in the folder
 * rather than passed on by the runner, so a local sweep and a later collection go through the same
 * results(), writeOutputs() and analyseOutputs().
 */
#include "apps/folkvale/sweep/sweep_command.hpp"

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "apps/folkvale/command_help.hpp"
#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/setting_options.hpp"
#include "apps/folkvale/sweep/child_process.hpp"
#include "apps/folkvale/sweep/folder_lock.hpp"
#include "apps/folkvale/sweep/run_record.hpp"
#include "apps/folkvale/sweep/sensitivity_report.hpp"
#include "apps/folkvale/sweep/slurm_array.hpp"
#include "apps/folkvale/sweep/sweep_chart.hpp"
#include "apps/folkvale/sweep/sweep_runner.hpp"
#include "platform/core/stop_request.hpp"
#include "apps/folkvale/text_file.hpp"
#include "platform/threads/threads.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;
// Stays within this file: run() turns it into kFailed after both calls of runHere(), as a process
// exit status cannot be negative.
constexpr int kCannotRun = -1;  // no run could start: nothing to collect

}  // namespace

SweepCommand::SweepCommand(CLI::App& app) {
    command_ = app.add_subcommand(
        "sweep", "Run every point x seed of a plan (JSON or TOML) on all cores or as a Slurm "
                 "job array; runs.csv, timelines.csv and sweep charts");
    command_->add_option("PLAN", planFile_, "The plan: scene, minutes, seeds, settings to vary")
        ->required();
    command_->footer(CommandHelp::kSweepFooter);
    command_->add_option("--jobs", jobs_, "Runs at once (default: the cores the process may use)")
        ->type_name("N")
        ->check(CLI::Range(1u, 4096u));
    command_->add_option("--threads", threads_,
                         "Engine threads of each run (default 1: the runs side by side use the cores)")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    command_->add_option("--out", out_, "The sweep's folder (default out/<plan name>)")
        ->type_name("DIR");
    SettingOptions::add(*command_, extra_.settings, extra_.settingFiles);
    auto* slurm = command_->add_flag("--slurm", slurm_,
                                     "Write the runs as one Slurm job array (DIR/sweep.sbatch) and submit it");
    command_->add_option("--partition", partition_, "Slurm partition (with --slurm or --resubmit)")
        ->type_name("P");
    command_->add_option("--time", time_, "Slurm time limit of one task (with --slurm or --resubmit)")
        ->type_name("T");
    command_->add_option("--account", account_, "Slurm account to charge (with --slurm or --resubmit)")
        ->type_name("A");
    command_->add_option("--qos", qos_, "Slurm quality of service (with --slurm or --resubmit)")
        ->type_name("Q");
    command_->add_option("--mem", mem_,
                         "Memory of one task, as sbatch takes it: 500M, 2G (with --slurm or --resubmit)")
        ->type_name("SIZE");
    // One value per flag: a vector option would otherwise go on taking the words that follow, PLAN
    // included.
    command_->add_option("--sbatch-option", sbatchOptions_,
                         "One more #SBATCH line, written --sbatch-option=--name=value; repeatable "
                         "(with --slurm or --resubmit)")
        ->type_name("OPTION")
        ->allow_extra_args(false);
    command_->add_flag("--dry-run", dryRun_, "With --slurm: only print the job script")->needs(slurm);
    auto* task = command_->add_option("--task", task_, "Run one task of the array (its number)")
                     ->type_name("N");
    auto* collect = command_->add_flag(
        "--collect", collect_, "Merge what the tasks left into the tables and charts; list missing tasks");
    command_->add_flag("--resubmit", resubmit_, "With --collect: submit the missing and failed tasks again")
        ->needs(collect);
    auto* analyse = command_->add_flag(
        "--analyse", analyse_,
        "With a design: after the runs (or --collect), write the sensitivity of each output to each "
        "setting (sensitivity.csv, sensitivity.png, sensitivity.svg)");
    // CLI11 applies an exclusion in both directions, so each pair is named once. --analyse needs
    // the results of the whole design, which neither a fresh submission nor a single task has;
    // together with --collect it is allowed.
    slurm->excludes(task)->excludes(collect)->excludes(analyse);
    task->excludes(analyse);
    task->excludes(collect);
}

// Checking, measuring and reading results all get their options here, so they agree on the report
// folder and on the command line's extra settings.
SimulateOptions SweepCommand::optionsOf(const SweepPlan& plan, const SweepRun& run) const {
    return plan.optionsFor(run, RunRecord(folder_, run).reportFolder(), extra_);
}

bool SweepCommand::checkPoints(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                               std::string& error) const {
    // One run of each point is prepared as simulate would: the scene, the population file
    // and every setting checked before anything starts.
    std::set<std::size_t> seen;
    std::ostringstream quiet;
    for (const auto& run : runs) {
        if (!seen.insert(run.point).second) continue;
        Simulation probe(optionsOf(plan, run), quiet, false);
        if (!probe.prepare(error)) {
            std::string point;
            for (std::size_t i = 0; i < plan.varied.size(); ++i)
                point += (i ? ", " : "") + plan.varied[i] + " = " + run.values[i].dump();
            // The right side is built from the probe's message before the assignment replaces it,
            // giving for example "point 3 (a = 1): " and then the cause.
            error = "point " + std::to_string(run.point) + (point.empty() ? "" : " (" + point + ")") +
                    ": " + error;
            return false;
        }
    }
    return true;
}

// The order of the branches matters. A task and a collection return before checkPoints(), so
// neither pays for probing every point, while a local sweep and a submission start nothing until
// all points have passed.
int SweepCommand::run(std::ostream& out, std::ostream& err, bool terminal) {
    const std::string where = "folkvale sweep";
    std::string error;
    auto plan = SweepPlan::read(planFile_, error);
    if (!plan) {
        err << where << ": " << error << "\n";
        return kBadInput;
    }
    // Made absolute because the path ends up in the job script and in the printed commands, which
    // may be used from another directory.
    plan->file = fs::absolute(planFile_);
    // Without --out, a plan at plans/heat.toml gets the folder out/heat under the current
    // directory.
    folder_ = fs::absolute(out_ ? fs::path(*out_) : fs::path("out") / fs::path(planFile_).stem());
    std::error_code ec;
    if (fs::exists(folder_, ec) && !fs::is_directory(folder_, ec)) {
        err << where << ": --out: \"" << folder_.string() << "\" is a file, not a folder\n";
        return kBadInput;
    }
    if (program_.empty()) program_ = ChildProcess::self();
    const auto runs = plan->runs();

    if (task_) {
        if (*task_ >= runs.size()) {
            err << where << ": --task: " << *task_ << " is not a task of the plan (0 to "
                << runs.size() - 1 << ")\n";
            return kBadInput;
        }
        // A task writes no tables or charts, since its siblings may still be running; --collect
        // does that later. For the same reason it does not claim to be alone in the folder.
        const int status = runHere(*plan, {runs[*task_]}, out, err, false, false);
        return status == kCannotRun ? kFailed : status;
    }
    if (analyse_ && !plan->design) {
        err << where << ": --analyse: \"" << planFile_
            << "\" has no design (design = \"sobol\", \"lhs\" or \"random\")\n";
        return kBadInput;
    }
    if (collect_) return collect(*plan, runs, out, err);
    if (!checkPoints(*plan, runs, error)) {
        err << where << ": \"" << planFile_ << "\": " << error << "\n";
        return kBadInput;
    }
    if (slurm_) {
        // A bad Slurm option stops the sweep before anything is measured.
        if (!arrayOf(*plan, runs.size()).check(error)) {
            err << where << ": " << error << "\n";
            return kBadInput;
        }
        // measureRun() is evaluated before submit() begins, so real runs take place first, even
        // with --dry-run, whose printed script carries the measured note.
        return submit(*plan, runs.size(), {}, out, err, false, measureRun(*plan, runs));
    }
    const int status = runHere(*plan, runs, out, err, terminal, true);
    // Only a sweep that could not start skips the tables. After failed or interrupted runs they
    // are still written from whatever is complete, and the runs' own status is returned at the
    // end.
    if (status == kCannotRun) return kFailed;
    const auto all = results(*plan, runs);
    if (!writeOutputs(*plan, all, error)) {
        err << where << ": " << error << "\n";
        return kFailed;
    }
    out << "sweep: " << folder_.string() << "/runs.csv, timelines.csv, sweep.png, sweep.svg\n";
    // A stopped sweep's indices would be of the runs that happened to end.
    if (analyse_ && status == kOk && !analyseOutputs(*plan, all, out, error)) {
        err << where << ": " << error << "\n";
        return kFailed;
    }
    return status;
}

// Gives kCannotRun when the runner itself fails, 128 plus the signal when a stop left work undone,
// kFailed when some run failed, and kOk otherwise. A stop takes precedence over failed runs.
int SweepCommand::runHere(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                          std::ostream& out, std::ostream& err, bool terminal, bool alone) {
    // Zero jobs stands for "not given", which the option's range of 1 to 4096 keeps apart from
    // anything a user can type.
    SweepRunner::Setup setup{program_, folder_, extra_,
                             jobs_ > 0 ? jobs_ : static_cast<unsigned>(platform::Threads::defaultCount()),
                             threads_, alone};
    SweepRunner runner(plan, setup);
    SweepRunner::Outcome outcome;
    std::string error;
    if (!runner.run(runs, out, terminal, outcome, error)) {
        err << "folkvale sweep: " << error << "\n";
        return kCannotRun;
    }
    if (outcome.failed > 0)
        err << "folkvale sweep: " << outcome.failed << " of " << runs.size()
            << " runs failed (their errors are in runs.csv and " << (folder_ / "logs").string() << ")\n";
    // A signal after the last run ended stopped nothing.
    if (outcome.stoppedBy && outcome.interrupted + outcome.notStarted > 0) {
        err << "folkvale sweep: stopped by " << platform::StopRequest::name(outcome.stoppedBy)
            << " (runs interrupted: " << outcome.interrupted << ", not started: " << outcome.notStarted
            << "); the same command runs them\n";
        // The shell's convention for a death by signal: SIGINT, number 2, gives 130.
        return 128 + outcome.stoppedBy;
    }
    return outcome.failed > 0 ? kFailed : kOk;
}

// Each result points into runs, so that vector must outlive the results and must not be resized
// while they are in use.
std::vector<SweepResult> SweepCommand::results(const SweepPlan& plan,
                                               const std::vector<SweepRun>& runs) const {
    std::vector<SweepResult> out;
    for (const auto& run : runs) {
        SweepResult r;
        r.run = &run;
        const RunRecord record(folder_, run);
        r.state = record.state(optionsOf(plan, run), &r.error);
        while (!r.error.empty() && r.error.back() == '\n') r.error.pop_back();
        // Only complete runs carry a summary. The others stay in the list with their state and
        // error, and the chart passes over them.
        if (r.state == RunRecord::State::Complete) r.summary = record.summary();
        out.push_back(std::move(r));
    }
    return out;
}

bool SweepCommand::writeOutputs(const SweepPlan& plan, const std::vector<SweepResult>& results,
                                std::string& error) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (!TextFile::write(folder_ / "runs.csv", SweepTables::runsCsv(plan, results), error)) return false;
    if (!SweepTables::writeTimelines(plan, results, folder_, folder_ / "timelines.csv", error))
        return false;
    // SweepChart::write() treats a plan without varied settings as an error, so such a sweep ends
    // successfully with its tables alone.
    if (plan.varied.empty()) return true;
    for (const char* name : {"sweep.png", "sweep.svg"})
        if (!SweepChart::write(folder_ / name, plan, results, error)) return false;
    return true;
}

// The analysis comes before any file is written, so when it fails no sensitivity file is touched.
bool SweepCommand::analyseOutputs(const SweepPlan& plan, const std::vector<SweepResult>& results,
                                  std::ostream& out, std::string& error) const {
    const auto outputs = SensitivityReport::analyse(plan, results, error);
    if (!outputs) return false;
    if (!TextFile::write(folder_ / "sensitivity.csv", SensitivityReport::csv(plan, *outputs), error)) return false;
    for (const char* name : {"sensitivity.png", "sensitivity.svg"})
        if (!SensitivityReport::writeChart(folder_ / name, plan, *outputs, error)) return false;
    out << "sensitivity: " << folder_.string() << "/sensitivity.csv, sensitivity.png, sensitivity.svg\n";
    return true;
}

// The sweep's own settings as each array task is to get them: files by absolute path, as
// every node sees them.
SlurmArray SweepCommand::arrayOf(const SweepPlan& plan, std::size_t tasks) const {
    // The values are matched to SlurmArray's members by position. Many neighbours are plain
    // strings, so a member added or moved there can shift them without a compile error; the two
    // empty braces are settingFiles, filled below, and notes, filled in submit().
    SlurmArray array{program_, plan.file, folder_, tasks, threads_, partition_, time_, {}, extra_.settings,
                     account_, qos_, mem_, sbatchOptions_, {}};
    for (const auto& f : extra_.settingFiles) array.settingFiles.push_back(fs::absolute(f).string());
    return array;
}

// Gives one line of text for the job script and the user. A failure to measure is reported in that
// same text and does not stop the submission.
std::string SweepCommand::measureRun(const SweepPlan& plan, const std::vector<SweepRun>& runs) const {
    if (runs.empty()) return "";
    // The run with the most citizens stands for the costliest one. A run with no count of its own
    // ranks as -1, below any explicit count, and among equals the first is kept.
    const SweepRun* dearest = &runs.front();
    for (const auto& run : runs)
        if (optionsOf(plan, run).citizens.value_or(-1) > optionsOf(plan, *dearest).citizens.value_or(-1))
            dearest = &run;
    SimulateOptions options = optionsOf(plan, *dearest);
    // Saved now because the loop overwrites options.minutes with the measuring lengths.
    const double minutes = options.minutes;
    std::error_code ec;
    // The process id keeps sweeps being measured at the same time on one machine out of each
    // other's files.
    const fs::path scratch = fs::temp_directory_path(ec) / fmt::format("folkvale-measure-{}", ::getpid());
    // Two lengths of game time give the start-up and the pace; a short run is run whole.
    constexpr double kShort = 0.1, kLong = 0.3;  // minutes
    std::vector<std::pair<double, double>> walls;  // (game minutes, wall seconds)
    std::int64_t memory = 0;
    std::string why;
    for (double length : minutes <= kLong ? std::vector<double>{minutes} : std::vector<double>{kShort, kLong}) {
        options.minutes = length;
        options.report = (scratch / fmt::format("{}", walls.size())).string();
        const auto started = std::chrono::steady_clock::now();
        std::string output;
        const auto status = ChildProcess::run(SweepRunner::arguments(program_, options, threads_), output, why);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        nlohmann::json summary;
        std::ifstream file(fs::path(*options.report) / "summary.json");
        // With exceptions off, broken JSON parses to a discarded value, which is not an object and
        // so is caught by the next check along with a failed or missing run.
        if (status && *status == 0 && file) summary = nlohmann::json::parse(file, nullptr, false);
        if (!summary.is_object() || !summary.contains("measured")) {
            if (why.empty()) why = "the measuring run failed";
            break;
        }
        memory = std::max(memory, summary["measured"].value("peak_memory_bytes", std::int64_t{0}));
        walls.emplace_back(length, wall);
    }
    fs::remove_all(scratch, ec);
    if (walls.empty()) return "a run's time and memory could not be measured: " + why;
    double seconds = walls.back().second;
    // Two unknowns, two measurements. If 0.1 min takes 2 s and 0.3 min takes 3 s, the pace is 5 s
    // per game minute and the start-up 1.5 s, so a 10 min run is put at 51.5 s. The clamps at zero
    // matter when noise makes the longer run the quicker one.
    if (walls.size() == 2) {
        const double pace = std::max(0.0, (walls[1].second - walls[0].second) / (kLong - kShort));
        const double startUp = std::max(0.0, walls[0].second - pace * kShort);
        seconds = startUp + pace * minutes;
    }
    const auto whole = static_cast<long long>(std::ceil(seconds));
    // Both figures are rounded up: 51.5 s is shown as 0:00:52, and one byte over 500 MiB as 501M.
    return fmt::format("a run takes about {}:{:02}:{:02} and {}M of memory here (run {}, {} citizens, "
                       "measured over {:g} min of game time); ask for more with --time and --mem",
                       whole / 3600, whole / 60 % 60, whole % 60, (memory + (1 << 20) - 1) >> 20,
                       dearest->index,
                       options.citizens ? std::to_string(*options.citizens) : std::string("the population's"),
                       walls.back().first);
}

// An empty only means the whole array. The caller passes locked as true when it already holds the
// folder's lock, as collect() does.
int SweepCommand::submit(const SweepPlan& plan, std::size_t tasks, const std::vector<std::size_t>& only,
                         std::ostream& out, std::ostream& err, bool locked, const std::string& cost) {
    SlurmArray array = arrayOf(plan, tasks);
    std::string error;
    // Checked here as well as in run(), because a resubmission arrives from collect() without an
    // earlier check.
    if (!array.check(error)) {
        err << "folkvale sweep: " << error << "\n";
        return kBadInput;
    }
    if (!cost.empty()) array.notes.push_back(cost);
    // Returns before the folder, the lock or the script exist, so a dry run leaves nothing in the
    // sweep's folder.
    if (dryRun_) {
        out << array.script();
        return kOk;
    }
    std::error_code ec;
    fs::create_directories(folder_ / "logs", ec);
    // Not over a sweep running here, nor over tasks of a job still going.
    FolderLock lock;
    // If the folder could not be created, the lock is skipped so that the next step reports that
    // cause. The lock comes before the script is written, so a refused submission leaves an
    // existing sweep.sbatch as it was.
    if (!ec && !locked && !lock.take(folder_, FolderLock::Kind::Alone, error)) {
        err << "folkvale sweep: " << error << "\n";
        return kFailed;
    }
    if (ec || !TextFile::write(array.scriptFile(), array.script(), error)) {
        err << "folkvale sweep: " << (ec ? "cannot create \"" + folder_.string() + "\": " + ec.message() : error)
            << "\n";
        return kFailed;
    }
    auto job = array.submit(only, error);
    if (!job) {
        err << "folkvale sweep: " << error << "\n";
        return kFailed;
    }
    if (!cost.empty()) out << cost << "\n";
    out << "submitted job " << *job << " ("
        << (only.empty() ? std::to_string(tasks) : std::to_string(only.size())) << " tasks)\n";
    out << "when it has run: folkvale sweep " << SlurmArray::quoted(plan.file.string())
        << " --collect --out " << SlurmArray::quoted(folder_.string()) << settingArguments() << "\n";
    return kOk;
}

int SweepCommand::collect(const SweepPlan& plan, const std::vector<SweepRun>& runs, std::ostream& out,
                          std::ostream& err) {
    std::string error;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Beside the tasks of a job, not beside a local sweep; a resubmission alone.
    FolderLock lock;
    // The lock is held from before the records are read until the resubmission is done, so the
    // list of tasks to repeat still holds when sbatch gets it.
    if (!lock.take(folder_, resubmit_ ? FolderLock::Kind::Alone : FolderLock::Kind::Shared, error)) {
        err << "folkvale sweep: " << error << "\n";
        return kFailed;
    }
    const auto all = results(plan, runs);
    if (!writeOutputs(plan, all, error)) {
        err << "folkvale sweep: " << error << "\n";
        return kFailed;
    }
    if (analyse_ && !analyseOutputs(plan, all, out, error)) {
        err << "folkvale sweep: " << error << "\n";
        return kFailed;
    }
    std::vector<std::size_t> again;
    for (const auto& r : all) {
        if (r.state == RunRecord::State::Complete) continue;
        // These numbers return as --task values, which run() uses as positions in runs, so a run's
        // index has to equal its place in that vector.
        again.push_back(r.run->index);
        out << "task " << r.run->index << " (" << r.run->id << "): " << SweepTables::stateName(r.state)
            << (r.error.empty() ? "" : ": " + r.error) << "\n";
    }
    out << "collected " << runs.size() - again.size() << " of " << runs.size() << " runs into "
        << (folder_ / "runs.csv").string() << "\n";
    if (again.empty()) return kOk;
    if (!resubmit_) {
        out << "submit them again with: folkvale sweep " << SlurmArray::quoted(plan.file.string())
            << " --collect --resubmit --out " << SlurmArray::quoted(folder_.string())
            << settingArguments() << "\n";
        return kFailed;
    }
    // The script still describes the full array; only the submission is narrowed to the listed
    // tasks.
    const int status = submit(plan, runs.size(), again, out, err, true);
    // Even a successful resubmission reports failure, because the tables just written are still
    // incomplete. A caller can thus repeat the command until it returns 0.
    return status == kOk ? kFailed : status;
}

// Repeats the extra settings for the printed commands. results() builds each run's options from
// them before asking for its state, so a collection has to be given the same ones as the
// submission.
std::string SweepCommand::settingArguments() const {
    std::string out;
    for (const auto& f : extra_.settingFiles) out += " --set-file " + SlurmArray::quoted(f);
    for (const auto& s : extra_.settings) out += " --set " + SlurmArray::quoted(s);
    return out;
}

}  // namespace folkvale
