#pragma once

#include <string>

#include "crowd/population/population_db.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings_overrides.hpp"

namespace folkvale {

// The scene component whose settings a population file stands in for.
inline constexpr const char* kManagerType = "PopulationManager";

// A population file in force decides some of the population manager's settings: its
// quantity, radius and anchors replace the manager's, and its workers follow the manager's
// own. A setting of those goes to the population data the crowd reads, or is refused naming
// the file; what a run records as applied is what runs.
class PopulationSettings {
public:
    // Takes the settings of `scene`'s population manager that `db` (read from `file`)
    // decides, puts their values into `db` and marks them decided by the file. False (and
    // "PATH: why") for a value the file cannot hold or a setting it decides in a form of
    // its own (the anchors' positions, a worker's markers).
    static bool apply(platform::SettingsOverrides& settings, const platform::SceneDescription& scene,
                      crowd::populationDB& db, const std::string& file, std::string& error);
};

}  // namespace folkvale
