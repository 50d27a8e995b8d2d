/*
 * Runs one simulation in steps for a caller in Python and answers questions about it between
 * steps. The constructor prepares and starts the simulation and then collects its crowd events;
 * advance moves it on, and writeReport ends it and copies its files out of the staging folder. A
 * stepping flag guards the queries, so they throw while another thread is inside advance. Queries
 * that need the live world also throw once the run is over, whereas events, the timeline and the
 * summary can still be asked for.
 */
#include "python/src/engine_run.hpp"

#include <limits>
#include <stdexcept>

#include "apps/folkvale/command_line.hpp"
#include "apps/folkvale/snapshot_text.hpp"
#include "apps/folkvale/timeline_csv.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/core/world.hpp"

namespace folkvale::python {

namespace fs = std::filesystem;

namespace {

SimulateOptions optionsFrom(const std::vector<std::string>& words, const fs::path& staging) {
    std::vector<std::string> all = words;
    // The run's own options follow the caller's words, so the report goes to staging and not to a
    // folder of the caller's.
    all.insert(all.end(), {"--quiet", "--report", staging.string()});
    SimulateOptions options;
    std::string error;
    if (!CommandLine::simulateOptions(all, options, error)) throw std::invalid_argument(error);
    return options;
}

}  // namespace

// Members are built in the order they are declared, so optionsFrom reads staging before it is
// moved into staging_. The listener holds this, which is why the object must not be copied or
// moved.
EngineRun::EngineRun(std::vector<std::string> words, fs::path staging)
    : simulation_(optionsFrom(words, staging), out_, false), staging_(std::move(staging)) {
    std::string error;
    // A failed prepare is reported as bad input, a failed start as a failure of the run.
    if (!simulation_.prepare(error)) throw std::invalid_argument(error);
    if (!simulation_.start(error)) throw std::runtime_error(error);
    // After start, whose fresh crowd drops every earlier listener.
    listening_ = crowd::CrowdEvents::Subscription(
        [this](const crowd::CrowdEvent& e) { events_.push_back(e); });
}

EngineRun::~EngineRun() = default;

void EngineRun::beginStepping() {
    // Checked before the flag is set: a call refused here leaves the flag as the stepping thread
    // set it.
    requireRunning();
    stepping_ = true;
}

void EngineRun::requireIdle() const {
    if (stepping_) throw std::runtime_error("the run is stepping in another thread");
}

void EngineRun::requireRunning() const {
    // Idle comes first, so the world pointer is not looked at while another thread steps.
    requireIdle();
    if (!running())
        throw std::runtime_error("the run is over: its report is written, and it steps no more");
}

// The caller must have called beginStepping, since the world is used here without a check. An
// until of 90 seconds is set as 1.5 minutes.
EngineRun::Advanced EngineRun::advance(double until, std::int64_t frames) {
    // The program's own test of the run's end, with the end asked for now.
    simulation_.setMinutes(until / 60.0);
    Advanced done;
    const platform::StopRequest stop;
    platform::World& world = *simulation_.world();
    // The tests stand between frames, so a frame under way gets its afterFrame before a signal
    // ends the loop. With frames at 0 nothing is stepped.
    while (done.frames < frames && simulation_.running() && platform::StopRequest::signal() == 0) {
        world.step();
        simulation_.afterFrame();
        ++done.frames;
    }
    done.signal = platform::StopRequest::signal();
    return done;
}

double EngineRun::time() const {
    requireRunning();
    return simulation_.world()->time().time;
}

std::int64_t EngineRun::frame() const {
    requireRunning();
    return simulation_.world()->time().frameCount;
}

std::vector<AgentRecord> EngineRun::agents() const {
    requireRunning();
    return simulation_.probe()->agents();
}

std::vector<crowd::CrowdEvent> EngineRun::events(double since) const {
    requireIdle();
    // The binary search needs events_ in order of game time. With events at 1, 2, 2 and 3, a since
    // of 2 returns the last three; a since of 4 returns none.
    auto first = std::lower_bound(
        events_.begin(), events_.end(), since,
        [](const crowd::CrowdEvent& e, double t) { return e.gameTime < t; });
    return {first, events_.end()};
}

std::string EngineRun::timelineCsv() const {
    requireIdle();
    return TimelineCsv::text(simulation_.summary().samples);
}

std::string EngineRun::summaryJson() {
    requireIdle();
    simulation_.updateSummary();
    return simulation_.summary().toJson().dump(2);
}

std::optional<EngineRun::Citizen> EngineRun::citizen(int id) const {
    requireRunning();
    const std::vector<AgentRecord> records = agents();
    std::optional<Citizen> found;
    // The probe lists the registry's citizens in its order, skipping empty slots.
    std::size_t k = 0;
    // k counts filled slots only, to match the probe's list: with slots A, empty, C, the record of
    // C is number 1. The loop does not stop at a match, so the last citizen with the id wins.
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        const crowd::GajoCitizen* c = slot.get();
        if (!c) continue;
        if (c->id == id && k < records.size()) {
            found = Citizen{records[k], {}};
            if (const crowd::BehaviorAI* b = c->behavior.get())
                found->panel = SnapshotText::lines(b->snapshot);
        }
        ++k;
    }
    return found;
}

void EngineRun::writeReport(const fs::path& folder, double minutes,
                            const std::vector<std::string>& commandLine) {
    requireIdle();
    std::error_code ec;
    // Refused before the run is ended, so the caller can try again with another folder. A folder
    // that does not exist yet compares as different, with the error left in ec.
    if (fs::equivalent(folder, staging_, ec))
        throw std::invalid_argument("\"" + folder.string() + "\" is the run's own working folder");
    std::string error;
    if (!finished_) {
        // Set before finish, so the run is ended at most once; in later calls minutes has no
        // effect.
        finished_ = true;
        listening_ = {};
        simulation_.setMinutes(minutes);
        if (!simulation_.finish(error)) throw std::runtime_error(error);
    }
    if (!Simulation::clearReportFolder(folder, error)) throw std::runtime_error(error);
    for (const auto& name : Simulation::reportFiles()) {
        // Files this run did not produce are skipped, and the summary is written separately below
        // because it must name the target folder.
        if (!fs::exists(staging_ / name, ec) || name == "summary.json") continue;
        fs::copy_file(staging_ / name, folder / name, fs::copy_options::overwrite_existing, ec);
        if (ec)
            throw std::runtime_error("cannot write \"" + (folder / name).string() +
                                     "\": " + ec.message());
    }
    // The summary names where the report is and what makes the same run.
    RunSummary summary = simulation_.summary();
    // Changes a copy, so the simulation's own summary stays as it was for the next call.
    summary.reportFolder = folder.string();
    summary.provenance.commandLine = commandLine;
    if (!summary.write(folder / "summary.json", error)) throw std::runtime_error(error);
}

}  // namespace folkvale::python
