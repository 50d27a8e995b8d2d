#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/folkvale/population_probe.hpp"
#include "apps/folkvale/population_sample.hpp"
#include "apps/folkvale/simulate_options.hpp"

namespace folkvale {

// What a run did, for summary.json and the table printed at the end. Everything but the
// "measured" block of summary.json repeats exactly for the same seed and options; that
// block holds the wall time, the simulated seconds per wall second, the peak memory, when
// the run started and on which host.
struct RunSummary {
    // What the run was made from: the program's build, its command line and digests of
    // its inputs (object templates by resource path, so a copy of the assets elsewhere
    // gives the same summary).
    struct Provenance {
        std::vector<std::string> commandLine;
        std::string sceneSha256;
        std::string populationSha256;  // empty without a population file
        std::vector<std::pair<std::string, std::string>> templateSha256;  // path, digest
    };

    SimulateOptions options;
    std::string command = "simulate";  // the folkvale command that ran, for the table
    std::string sceneName;
    std::string sceneFile;
    std::string populationFile;  // the population file the crowd read
    int populationQuantity = 0;  // citizens the population asks for
    int citizensCreated = 0;
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
    std::vector<PopulationSample> samples;
    PopulationProbe::Extremes extremes;  // over every frame
    std::int64_t events = 0;             // rows of events.csv; 0 when it is off
    std::string reportFolder;
    Provenance provenance;

    double wallSeconds = 0.0;
    std::int64_t peakMemoryBytes = 0;
    std::string startedAt;  // UTC, ISO 8601
    std::string host;
    int threads = 1;  // the engine's; the report is the same whatever the count

    double simSecondsPerWallSecond() const;
    nlohmann::json toJson() const;
    // A few lines for a person: population, diversity, the actions, speed, where the
    // report is.
    std::string table() const;
    bool write(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace folkvale
