#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "crowd/population/population_db.hpp"
#include "platform/core/settings_overrides.hpp"

namespace folkvale {

// params.json: what a run used beyond the scene's files: every component setting given
// with --set or --set-file whose value differs from the files' (with both values), and
// the population file's values in force (after --citizens); and every setting as given,
// equal to the files' or not, which a sweep compares with its plan.
struct RunParams {
    const platform::SettingsOverrides* settings = nullptr;
    std::string populationFile;
    const crowd::populationDB* population = nullptr;  // null: no population file read

    nlohmann::json toJson() const;
    bool write(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace folkvale
