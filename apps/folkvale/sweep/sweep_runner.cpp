/*
 * Drives a list of runs through child processes and sorts them by how they ended. run() makes the
 * folders, takes the lock, sets the complete runs aside, then loops: pass on a stop signal, fill
 * the free job slots, wait for a child to end or the redraw interval to pass, and record the
 * result. The options a child is started with are also the ones that decide whether its run counts
 * as complete.
 */
#include "apps/folkvale/sweep/sweep_runner.hpp"

#include <fmt/format.h>
#include <signal.h>

#include <map>

#include "apps/folkvale/process_meter.hpp"
#include "apps/folkvale/sweep/child_process.hpp"
#include "apps/folkvale/sweep/folder_lock.hpp"
#include "apps/folkvale/sweep/run_record.hpp"
#include "apps/folkvale/sweep/sweep_progress.hpp"
#include "platform/core/stop_request.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {
constexpr double kRedrawSeconds = 0.5;
}  // namespace

SimulateOptions SweepRunner::options(const SweepRun& run) const {
    return plan_.optionsFor(run, RunRecord(setup_.folder, run).reportFolder(), setup_.extra);
}

std::vector<std::string> SweepRunner::arguments(const SweepRun& run) const {
    return arguments(setup_.program, options(run), setup_.threads);
}

// The options must hold a report path, since it is put on the command line in any case. Setting
// files and settings become one flag per entry, in the order held.
std::vector<std::string> SweepRunner::arguments(const fs::path& program, const SimulateOptions& o,
                                                unsigned threads) {
    std::vector<std::string> args = {program.string(), "simulate", "--quiet",
                                     "--scene", o.scene,
                                     "--minutes", fmt::format("{}", o.minutes),
                                     "--seed", std::to_string(o.seed),
                                     "--sample-every", fmt::format("{}", o.sampleEvery),
                                     "--report", *o.report,
                                     "--threads", std::to_string(threads)};
    if (o.population) args.insert(args.end(), {"--population", *o.population});
    if (o.citizens) args.insert(args.end(), {"--citizens", std::to_string(*o.citizens)});
    for (const auto& f : o.settingFiles) args.insert(args.end(), {"--set-file", f});
    for (const auto& s : o.settings) args.insert(args.end(), {"--set", s});
    return args;
}

bool SweepRunner::run(const std::vector<SweepRun>& runs, std::ostream& out, bool terminal,
                      Outcome& outcome, std::string& error) {
    std::error_code ec;
    for (const char* sub : {"runs", "logs"}) {
        fs::create_directories(setup_.folder / sub, ec);
        if (ec) {
            error = "cannot create \"" + (setup_.folder / sub).string() + "\": " + ec.message();
            return false;
        }
    }
    // Taken once the folder exists and before the state of any run is read.
    FolderLock lock;
    if (!lock.take(setup_.folder, setup_.alone ? FolderLock::Kind::Alone : FolderLock::Kind::Shared,
                   error))
        return false;
    // These point into `runs`, so the caller's vector must stay unchanged until run() returns.
    std::vector<const SweepRun*> pending;
    for (const auto& r : runs)
        if (RunRecord(setup_.folder, r).state(options(r)) == RunRecord::State::Complete)
            ++outcome.skipped;
        else
            pending.push_back(&r);

    ProcessMeter clock;
    SweepProgress progress(out, terminal, runs.size(), outcome.skipped,
                           [&clock] { return clock.wallSeconds(); });
    struct Running {
        const SweepRun* run;
        double startedAt;
    };
    std::map<pid_t, Running> running;
    std::size_t next = 0;
    // Zero jobs counts as one; with zero the loop that fills the slots would start nothing.
    const unsigned jobs = std::max(1u, setup_.jobs);
    bool startFailed = false;
    const platform::StopRequest stop;
    while (next < pending.size() || !running.empty()) {
        if (!outcome.stoppedBy && platform::StopRequest::signal()) {
            // The runs are in process groups of their own, so this is the only signal they get.
            outcome.stoppedBy = platform::StopRequest::signal();
            for (const auto& [pid, ignored] : running) ::kill(pid, outcome.stoppedBy);
        }
        // After a stop or a failed start no more runs are started, but those already going are
        // still waited for and recorded.
        while (!outcome.stoppedBy && !startFailed && next < pending.size() && running.size() < jobs) {
            const SweepRun& r = *pending[next++];
            const RunRecord record(setup_.folder, r);
            record.clearFailed();
            auto pid = ChildProcess::start(arguments(r), record.logFile(), error);
            if (!pid) {
                startFailed = true;  // the program itself is gone: no run can start
                break;
            }
            running[*pid] = {&r, clock.wallSeconds()};
            progress.started();
        }
        // Reached with no children after a stop or a failed start, when there is nothing to wait
        // for.
        if (running.empty()) break;
        // The live line's clock moves while runs go on.
        auto ended = ChildProcess::waitAny(kRedrawSeconds);
        // No child ended within the interval. Going round again also looks at the stop signal, so
        // a stop is noticed without waiting for a run to end.
        if (!ended) {
            progress.tick();
            continue;
        }
        if (ended->first < 0) break;
        auto it = running.find(ended->first);
        if (it == running.end()) continue;
        // Refers to the run in `runs`, not to the map entry, so it stays valid after the erase
        // below.
        const SweepRun& r = *it->second.run;
        const double seconds = clock.wallSeconds() - it->second.startedAt;
        running.erase(it);
        const RunRecord record(setup_.folder, r);
        auto how = SweepProgress::End::Done;
        std::string why;
        // A child that ended by the passed-on signal is known by the status 128 plus its number.
        // After SIGINT (2), 130 counts as interrupted, 1 still counts as failed, and 0 counts as
        // done even during a stop.
        if (ended->second != 0 && outcome.stoppedBy && ended->second == 128 + outcome.stoppedBy) {
            // Stopped by the sweep's own signal: its report says so, and it runs again.
            how = SweepProgress::End::Interrupted;
            ++outcome.interrupted;
            why = std::string("stopped by ") + platform::StopRequest::name(outcome.stoppedBy);
        } else if (ended->second != 0) {
            how = SweepProgress::End::Failed;
            why = record.lastLogLine();
            if (why.empty()) why = "exit status " + std::to_string(ended->second);
            // A mark that cannot be written does not stop the sweep; the failure is still counted
            // and shown.
            std::string ignored;
            record.markFailed(why + "\n", ignored);
            ++outcome.failed;
        }
        ++outcome.ran;
        progress.ended(r.id, how, why, seconds);
    }
    progress.finish();
    // `next` counts the runs taken from the list: after a stop with 10 pending and 6 taken, 4 were
    // not started.
    outcome.notStarted = pending.size() - next;
    return !startFailed;
}

}  // namespace folkvale
