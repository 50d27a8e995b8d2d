#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/folkvale/sweep/run_record.hpp"
#include "apps/folkvale/sweep/sweep_plan.hpp"

namespace folkvale {

// One run of a sweep as the tables and the chart see it.
struct SweepResult {
    const SweepRun* run = nullptr;
    RunRecord::State state = RunRecord::State::Missing;
    std::string error;                    // why it failed
    std::optional<nlohmann::json> summary;  // of a complete run
};

// DIR/runs.csv: one row per run: run, point, the varied settings, seed, replicate, status
// (complete, failed, missing), error, then the final figures of its summary (frames,
// game_seconds and every total, actions as action_<label>), empty for a run without one.
// DIR/timelines.csv: every complete run's timeline.csv rows, after the columns run, the
// varied settings, seed and replicate.
class SweepTables {
public:
    // The figures of a summary, flattened, in the order of the table's columns.
    static std::vector<std::pair<std::string, nlohmann::json>> figures(const nlohmann::json& summary);
    static std::string runsCsv(const SweepPlan& plan, const std::vector<SweepResult>& results);
    // False (and why) when a file cannot be read or written.
    static bool writeTimelines(const SweepPlan& plan, const std::vector<SweepResult>& results,
                               const std::filesystem::path& folder, const std::filesystem::path& file,
                               std::string& error);
    // A cell: quoted when it holds a comma, a quote or a line break.
    static std::string cell(const std::string& text);
    static const char* stateName(RunRecord::State state);
};

}  // namespace folkvale
