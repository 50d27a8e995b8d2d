#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folkvale {

// What `folkvale simulate` was asked to do.
struct SimulateOptions {
    static constexpr double kMostMinutes = 10080;     // a week of game time
    static constexpr double kMostSampleEvery = 3600;  // seconds

    std::string scene = "Town";             // a scene name (assets/scenes) or a scene file
    std::optional<std::string> population;  // a population file used instead of the scene's
    std::optional<int> citizens;            // overrides the population's quantity
    double minutes = 10.0;                  // of game time
    std::uint64_t seed = 1;
    std::optional<std::string> report;  // default out/<scene>-seed<S>
    double sampleEvery = 5.0;           // seconds of game time
    std::optional<double> agentsEvery;  // seconds of game time between agents.csv rows
    bool events = true;                 // events.csv
    bool quiet = false;
    // Component settings: files of PATH = VALUE first, then each --set, later ones winning.
    std::vector<std::string> settingFiles;
    std::vector<std::string> settings;  // OBJECT/COMPONENT.FIELD=VALUE
    // The whole starting population at the first frame rather than one citizen every 0.05 s.
    bool spawnAtOnce = false;
    std::vector<std::string> commandLine;  // as the program was started, for the summary
    int threads = 0;  // the engine's threads; 0: the machine's cores

    // The scene's short name: the name itself, or a file's name without its extension.
    std::string sceneName() const;
    std::string reportFolder() const;
    // The bounds the command line sets, for options that come another way (a sweep's plan):
    // false (and which option, and why) past them.
    bool check(std::string& error) const;
};

}  // namespace folkvale
