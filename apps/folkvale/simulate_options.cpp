/*
 * Derives the scene's short name and the report folder: scene Town with seed 1 gives
 * out/Town-seed1 unless a folder was given.
 */
#include "apps/folkvale/simulate_options.hpp"

#include <filesystem>

#include "apps/folkvale/scene_choice.hpp"

namespace folkvale {

std::string SimulateOptions::sceneName() const { return SceneChoice::shortName(scene); }

std::string SimulateOptions::reportFolder() const {
    if (report) return *report;
    return (std::filesystem::path("out") / (sceneName() + "-seed" + std::to_string(seed))).string();
}

}  // namespace folkvale
