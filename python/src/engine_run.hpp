#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/folkvale/agent_record.hpp"
#include "apps/folkvale/simulate_options.hpp"
#include "apps/folkvale/simulation.hpp"
#include "crowd/events/crowd_event.hpp"
#include "crowd/events/crowd_events.hpp"

namespace folkvale::python {

// One `folkvale simulate` run driven from Python: the program's Simulation, made from the
// same command-line words, stepped frame by frame, its report written into a staging folder
// and copied from there to wherever the caller asks. Everything it answers comes from the
// program's own probe, summary and writers.
class EngineRun {
  public:
    // words: the options of `folkvale simulate` but --minutes, --report and --quiet; staging:
    // an empty folder the run may fill. Throws std::invalid_argument with the command line's
    // message when the options or the files they name are wrong.
    EngineRun(std::vector<std::string> words, std::filesystem::path staging);
    ~EngineRun();
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    // Steps frames until the game time reaches `until` seconds, at most `frames` of them, or
    // until SIGINT/SIGTERM arrives (then at the end of that frame). The frames stepped and
    // the signal that stopped them (0 for none).
    struct Advanced {
        std::int64_t frames = 0;
        int signal = 0;
    };
    Advanced advance(double until, std::int64_t frames);
    // Marks the run as stepping, from before the GIL is let go until it is taken back, so a
    // second Python thread gets an error rather than a crowd changing under it.
    void beginStepping();
    void endStepping() { stepping_ = false; }

    bool running() const { return simulation_.world() != nullptr; }
    double time() const;
    std::int64_t frame() const;

    std::vector<AgentRecord> agents() const;
    // The events since game time `since` (inclusive), in the order they happened.
    std::vector<crowd::CrowdEvent> events(double since) const;
    // timeline.csv as it would be written now.
    std::string timelineCsv() const;
    // summary.json as it would be written now, with the game time run so far.
    std::string summaryJson();
    // The record and the viewer panel's lines of the citizen with that registration number
    // (the last one with it), or nothing.
    struct Citizen {
        AgentRecord record;
        std::vector<std::string> panel;
    };
    std::optional<Citizen> citizen(int id) const;

    // Ends the run (after `minutes` of game time as the command line counts them) and writes
    // its report into `folder`, naming `commandLine` as what makes the same run. Once ended,
    // a later call copies the same report again. Throws std::runtime_error when a file
    // cannot be written.
    void writeReport(const std::filesystem::path& folder, double minutes,
                     const std::vector<std::string>& commandLine);

  private:
    void requireIdle() const;
    void requireRunning() const;

    std::ostringstream out_;  // the run is quiet; nothing lands here
    Simulation simulation_;
    std::filesystem::path staging_;
    std::vector<crowd::CrowdEvent> events_;
    crowd::CrowdEvents::Subscription listening_;
    bool finished_ = false;
    std::atomic<bool> stepping_ = false;
};

}  // namespace folkvale::python
