#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/folkvale/simulate_options.hpp"
#include "apps/folkvale/sweep/sweep_design.hpp"

namespace folkvale {

// One run of a sweep: a point of the plan (a value for each varied setting) with one seed
// and replicate. Its report folder is DIR/runs/<id>.
struct SweepRun {
    std::size_t index = 0;  // in the plan's order; the Slurm array task number
    std::size_t point = 0;
    std::vector<nlohmann::json> values;  // one per varied setting, in the plan's order
    std::uint64_t seed = 0;              // the plan's seed
    int replicate = 0;                   // 0 for the first run of a seed
    std::uint64_t engineSeed = 0;        // what the run is seeded with
    std::string id;                      // "p003-seed7", "p003-seed7-r1"
};

// A sweep plan (JSON, or TOML for a file ending in .toml):
//   scene = "Town"            minutes = 2            sample_every = 5 (optional)
//   population = "file.xml"   (optional)
//   seeds = [1, 2, 3] or seeds = { from = 1, to = 5 }     replicates = 1 (optional)
//   [set]    settings every run gets:       "PATH" = VALUE
//   [grid]   the settings varied, combined: "PATH" = [VALUE, ...]
//   or points = [ { "PATH" = VALUE, ... }, ... ]
//   or design = "random" | "lhs" | "sobol", samples = N and [ranges] (see SweepDesign)
// PATH is a --set path (OBJECT/COMPONENT.FIELD), or one of the run's own options:
// "citizens" (--citizens), "minutes" and "population" (a population file).
// Replicate r > 0 of seed s runs with seed s + r * kReplicateStride.
struct SweepPlan {
    static constexpr const char* kCitizens = "citizens";
    static constexpr const char* kMinutes = "minutes";
    static constexpr const char* kPopulation = "population";
    static constexpr std::uint64_t kReplicateStride = 1000000;

    std::filesystem::path file;
    std::string scene = "Town";
    std::optional<std::string> population;
    double minutes = 0.0;
    double sampleEvery = 5.0;
    std::vector<std::uint64_t> seeds;
    int replicates = 1;
    nlohmann::json fixed = nlohmann::json::object();  // path -> value, every run
    std::vector<std::string> varied;                  // the varied settings' paths
    std::vector<std::vector<nlohmann::json>> points;  // one value per varied path
    std::optional<SweepDesign> design;                // how the points were drawn, if not listed

    // nullopt (and why, naming the file and the entry) when the plan is not sound.
    static std::optional<SweepPlan> read(const std::filesystem::path& file, std::string& error);
    static std::optional<SweepPlan> fromJson(const nlohmann::json& plan,
                                             const std::filesystem::path& file, std::string& error);

    std::vector<SweepRun> runs() const;
    // The simulate options of a run whose report goes to `report`; extra settings (from the
    // sweep's own --set) come before the plan's.
    SimulateOptions optionsFor(const SweepRun& run, const std::filesystem::path& report,
                               const SimulateOptions& extra) const;
    // The settings a run gets, as "PATH=VALUE" for --set (citizens apart).
    std::vector<std::string> settingsFor(const SweepRun& run) const;
    std::optional<int> citizensFor(const SweepRun& run) const;
    double minutesFor(const SweepRun& run) const;
    std::optional<std::string> populationFor(const SweepRun& run) const;
    // True for the run's own options among the paths: citizens, minutes, population.
    static bool isOption(const std::string& path);
    // A value as a table cell or a --set value: numbers and true/false as JSON writes
    // them, text as it is.
    static std::string valueText(const nlohmann::json& value);
};

}  // namespace folkvale
