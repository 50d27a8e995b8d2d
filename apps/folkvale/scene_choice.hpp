#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/scene_manager.hpp"

namespace folkvale {

// The scene a command runs on: a scene name (a file assets/scenes/<name>.json) or a scene
// file, read and parsed before anything else happens so that a bad one stops the command
// with a message naming it.
class SceneChoice {
  public:
    // Names hold neither a '/' nor the ".json" ending; anything else is a file.
    static bool isFile(const std::string& nameOrFile);
    // The short name of what --scene names: the name itself, or a file's name without its
    // extension (used in the default report and export paths).
    static std::string shortName(const std::string& nameOrFile);
    // nullopt (and why in error) when the scene cannot be found, read or parsed.
    static std::optional<SceneChoice> resolve(const std::string& nameOrFile, std::string& error);

    const std::filesystem::path& file() const { return file_; }
    const platform::SceneDescription& description() const { return description_; }
    platform::SceneDescription& description() { return description_; }
    // The short name used for report folders: the scene's name.
    const std::string& name() const { return description_.name; }
    // The scene's own population data, the only one that runs with it: the population file
    // the scene file names ("population": a resource under assets/, as
    // "Folkvale/population"). Empty when it names none: then its population manager's
    // settings run alone, never another scene's file.
    const std::filesystem::path& populationFile() const { return populationFile_; }

    static constexpr const char* kPopulationKey = "population";

  private:
    std::filesystem::path file_;
    std::filesystem::path populationFile_;
    platform::SceneDescription description_;
};

}  // namespace folkvale
