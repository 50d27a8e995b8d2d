#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/folkvale/sweep/sweep_tables.hpp"

namespace folkvale {

// sweep.png / sweep.svg: one row of panels per varied setting, one panel per final figure
// (rebirths, most zombies at once, matings and the diversity at the end) against the setting's values:
// the median over the seeds and replicates as a line and the 10-90 % band around it, one
// colour for each combination of the other settings' values.
// A design's points share no values: there every run is a point of one colour.
class SweepChart {
public:
    struct Band {
        double p10, median, p90;
    };
    // The spread of some values (linear interpolation between the sorted values).
    static Band bandOf(std::vector<double> values);
    static bool write(const std::filesystem::path& file, const SweepPlan& plan,
                      const std::vector<SweepResult>& results, std::string& error);
};

}  // namespace folkvale
