#include "apps/folkvale/sweep/sweep_command.hpp"

#include <fmt/format.h>

#include <set>
#include <sstream>

#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/setting_options.hpp"
#include "apps/folkvale/sweep/child_process.hpp"
#include "apps/folkvale/sweep/run_record.hpp"
#include "apps/folkvale/sweep/slurm_array.hpp"
#include "apps/folkvale/sweep/sweep_chart.hpp"
#include "apps/folkvale/sweep/sweep_runner.hpp"
#include "apps/folkvale/text_file.hpp"
#include "platform/threads/threads.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;
constexpr int kCannotRun = -1;  // no run could start: nothing to collect

}  // namespace

SweepCommand::SweepCommand(CLI::App& app) {
    command_ = app.add_subcommand(
        "sweep", "Run every point x seed of a plan (JSON or TOML) on all cores or as a Slurm "
                 "job array; runs.csv, timelines.csv and sweep charts");
    command_->add_option("PLAN", planFile_, "The plan: scene, minutes, seeds, settings to vary")
        ->required();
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
    command_->add_flag("--dry-run", dryRun_, "With --slurm: only print the job script")->needs(slurm);
    auto* task = command_->add_option("--task", task_, "Run one task of the array (its number)")
                     ->type_name("N");
    auto* collect = command_->add_flag(
        "--collect", collect_, "Merge what the tasks left into the tables and charts; list missing tasks");
    command_->add_flag("--resubmit", resubmit_, "With --collect: submit the missing and failed tasks again")
        ->needs(collect);
    slurm->excludes(task)->excludes(collect);
    task->excludes(collect);
}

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
            error = "point " + std::to_string(run.point) + (point.empty() ? "" : " (" + point + ")") +
                    ": " + error;
            return false;
        }
    }
    return true;
}

int SweepCommand::run(std::ostream& out, std::ostream& err, bool terminal) {
    const std::string where = "folkvale sweep";
    std::string error;
    auto plan = SweepPlan::read(planFile_, error);
    if (!plan) {
        err << where << ": " << error << "\n";
        return kBadInput;
    }
    plan->file = fs::absolute(planFile_);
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
        const int status = runHere(*plan, {runs[*task_]}, out, err, false, false);
        return status == kCannotRun ? kFailed : status;
    }
    if (collect_) return collect(*plan, runs, out, err);
    if (!checkPoints(*plan, runs, error)) {
        err << where << ": \"" << planFile_ << "\": " << error << "\n";
        return kBadInput;
    }
    if (slurm_) return submit(*plan, runs.size(), {}, out, err);
    const int status = runHere(*plan, runs, out, err, terminal, true);
    if (status == kCannotRun) return kFailed;
    const auto all = results(*plan, runs);
    if (!writeOutputs(*plan, all, error)) {
        err << where << ": " << error << "\n";
        return kFailed;
    }
    out << "sweep: " << folder_.string() << "/runs.csv, timelines.csv, sweep.png, sweep.svg\n";
    return status;
}

int SweepCommand::runHere(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                          std::ostream& out, std::ostream& err, bool terminal, bool alone) {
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
    if (outcome.failed > 0) {
        err << "folkvale sweep: " << outcome.failed << " of " << runs.size()
            << " runs failed (their errors are in runs.csv and " << (folder_ / "logs").string() << ")\n";
        return kFailed;
    }
    return kOk;
}

std::vector<SweepResult> SweepCommand::results(const SweepPlan& plan,
                                               const std::vector<SweepRun>& runs) const {
    std::vector<SweepResult> out;
    for (const auto& run : runs) {
        SweepResult r;
        r.run = &run;
        const RunRecord record(folder_, run);
        r.state = record.state(optionsOf(plan, run), &r.error);
        while (!r.error.empty() && r.error.back() == '\n') r.error.pop_back();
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
    if (plan.varied.empty()) return true;
    for (const char* name : {"sweep.png", "sweep.svg"})
        if (!SweepChart::write(folder_ / name, plan, results, error)) return false;
    return true;
}

int SweepCommand::submit(const SweepPlan& plan, std::size_t tasks, const std::vector<std::size_t>& only,
                         std::ostream& out, std::ostream& err) {
    SlurmArray array{program_, plan.file, folder_, tasks, threads_, partition_, time_};
    std::string error;
    if (!array.check(error)) {
        err << "folkvale sweep: " << error << "\n";
        return kBadInput;
    }
    if (dryRun_) {
        out << array.script();
        return kOk;
    }
    std::error_code ec;
    fs::create_directories(folder_ / "logs", ec);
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
    out << "submitted job " << *job << " ("
        << (only.empty() ? std::to_string(tasks) : std::to_string(only.size())) << " tasks)\n";
    out << "when it has run: folkvale sweep " << SlurmArray::quoted(plan.file.string())
        << " --collect --out " << SlurmArray::quoted(folder_.string()) << "\n";
    return kOk;
}

int SweepCommand::collect(const SweepPlan& plan, const std::vector<SweepRun>& runs, std::ostream& out,
                          std::ostream& err) {
    const auto all = results(plan, runs);
    std::string error;
    if (!writeOutputs(plan, all, error)) {
        err << "folkvale sweep: " << error << "\n";
        return kFailed;
    }
    std::vector<std::size_t> again;
    for (const auto& r : all) {
        if (r.state == RunRecord::State::Complete) continue;
        again.push_back(r.run->index);
        out << "task " << r.run->index << " (" << r.run->id << "): " << SweepTables::stateName(r.state)
            << (r.error.empty() ? "" : ": " + r.error) << "\n";
    }
    out << "collected " << runs.size() - again.size() << " of " << runs.size() << " runs into "
        << (folder_ / "runs.csv").string() << "\n";
    if (again.empty()) return kOk;
    if (!resubmit_) {
        out << "submit them again with: folkvale sweep " << SlurmArray::quoted(plan.file.string())
            << " --collect --resubmit --out " << SlurmArray::quoted(folder_.string()) << "\n";
        return kFailed;
    }
    const int status = submit(plan, runs.size(), again, out, err);
    return status == kOk ? kFailed : status;
}

}  // namespace folkvale
