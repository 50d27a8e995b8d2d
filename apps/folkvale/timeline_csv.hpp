#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/folkvale/population_sample.hpp"

namespace folkvale {

// timeline.csv: one row per sample. Columns, in order: game time, citizens alive, zombies,
// rebirths so far, mean and minimum energy, mean connectedness, hungry and in-heat counts,
// links in progress, one count per chain state, one count per snapshot action label since
// the previous sample, Shannon index and evenness, the workers' remaining stock, and what
// happened since the previous sample (citizens turned zombie, rebirths, links started and
// ended, matings, trades, the most zombies at once). A value over nobody is an empty cell.
class TimelineCsv {
  public:
    static std::vector<std::string> columns();
    static std::string header();
    static std::string row(const PopulationSample& sample);
    static std::string text(const std::vector<PopulationSample>& samples);
    // False (and why in error) when the file cannot be written.
    static bool write(const std::filesystem::path& file,
                      const std::vector<PopulationSample>& samples, std::string& error);
};

}  // namespace folkvale
