#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "apps/folkvale/run_summary.hpp"

namespace folkvale {

// Gathers what summary.json says a run was made from, and when and where it ran.
class RunProvenance {
  public:
    // The command line and the digests of the scene and the population file (none when
    // there is no such file).
    static RunSummary::Provenance ofInputs(const std::vector<std::string>& commandLine,
                                           const std::filesystem::path& sceneFile,
                                           const std::string& populationFile);
    // Every object template the run has loaded so far, by resource path, with the digest
    // of its file.
    static std::vector<std::pair<std::string, std::string>> templates();
    static std::string nowUtc();  // "2026-12-25T15:04:05Z"
    static std::string host();
};

}  // namespace folkvale
