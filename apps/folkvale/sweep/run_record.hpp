#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/folkvale/simulate_options.hpp"
#include "apps/folkvale/sweep/sweep_plan.hpp"

namespace folkvale {

// Where a sweep's run leaves its traces under the sweep's folder, and what they say:
// DIR/runs/<id>/ its report, DIR/logs/<id>.txt what it printed, DIR/logs/<id>.failed why
// it failed (removed when it runs again).
class RunRecord {
public:
    // Interrupted: a report of part of the run (stopped by a signal, or cut short).
    enum class State { Complete, Failed, Interrupted, Missing };

    RunRecord(std::filesystem::path sweepFolder, const SweepRun& run);

    std::filesystem::path reportFolder() const;
    std::filesystem::path logFile() const;
    std::filesystem::path failedFile() const;

    // Complete: the run did not fail, ran its whole game time and wrote its whole report,
    // and summary.json and params.json say it had these options. A report of other options
    // (an edited plan) is not complete; anything but complete runs again.
    State state(const SimulateOptions& options, std::string* failure = nullptr) const;
    // The summary of a complete run.
    std::optional<nlohmann::json> summary() const;

    bool markFailed(const std::string& why, std::string& error) const;
    void clearFailed() const;
    // The last line the run printed: its error message.
    std::string lastLogLine() const;

private:
    std::filesystem::path folder_;
    std::string id_;
};

}  // namespace folkvale
