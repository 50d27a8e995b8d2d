#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/folkvale/sweep/sensitivity.hpp"
#include "apps/folkvale/sweep/sweep_tables.hpp"

namespace folkvale {

// `folkvale sweep --analyse`: how much each final figure of the runs owes to each setting
// of a design. Each point's figure is the mean over its complete runs (seeds and
// replicates). DIR/sensitivity.csv has a row per output and setting: output, setting,
// first_order, total_order, morris_mu, morris_mu_star, morris_sigma, samples; a sobol
// design fills them all, a random or lhs one the first order only (empty cells where an
// index cannot be had). DIR/sensitivity.png / .svg chart the main outputs.
class SensitivityReport {
public:
    struct Output {
        std::string name;  // the summary's figure: rebirths, matings, ...
        SensitivityIndices indices;
    };

    // nullopt and why when the plan has no design or no output could be estimated.
    static std::optional<std::vector<Output>> analyse(const SweepPlan& plan,
                                                      const std::vector<SweepResult>& results,
                                                      std::string& error);
    static std::string csv(const SweepPlan& plan, const std::vector<Output>& outputs);
    static bool writeChart(const std::filesystem::path& file, const SweepPlan& plan,
                           const std::vector<Output>& outputs, std::string& error);
};

}  // namespace folkvale
