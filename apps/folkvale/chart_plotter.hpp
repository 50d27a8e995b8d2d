#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/folkvale/population_sample.hpp"

namespace folkvale {

// charts.png / charts.svg: four panels over game time: population and zombies, mean
// energy and connectedness, diversity (Shannon index and evenness), and how the citizens
// are spread over the chain's states.
class ChartPlotter {
  public:
    // The file's extension picks the format. False (and why in error) when it cannot draw.
    static bool write(const std::filesystem::path& file,
                      const std::vector<PopulationSample>& samples, const std::string& title,
                      std::string& error);
};

}  // namespace folkvale
