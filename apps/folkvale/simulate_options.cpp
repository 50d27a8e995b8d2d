/*
 * Derives the default report folder from the options and checks their bounds, for callers that did
 * not go through the command line.
 */
#include "apps/folkvale/simulate_options.hpp"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include "apps/folkvale/scene_choice.hpp"
#include "crowd/population/population_limits.hpp"

namespace folkvale {

std::string SimulateOptions::sceneName() const { return SceneChoice::shortName(scene); }

std::string SimulateOptions::reportFolder() const {
    // A folder given by the user is taken as it is; otherwise scene "Town" with seed 1 gives
    // out/Town-seed1.
    if (report) return *report;
    return (std::filesystem::path("out") / (sceneName() + "-seed" + std::to_string(seed))).string();
}

bool SimulateOptions::check(std::string& error) const {
    // isfinite turns away NaN and infinity with the same message. Zero is refused and the upper
    // bound is allowed: 10080 minutes pass, 10081 do not.
    const auto within = [&](const char* option, double v, double most, const char* unit) {
        if (std::isfinite(v) && v > 0.0 && v <= most) return true;
        error = fmt::format("{}: {} is not a number of {} above 0 and at most {:g}", option, v, unit, most);
        return false;
    };
    if (!within("--minutes", minutes, kMostMinutes, "minutes") ||
        !within("--sample-every", sampleEvery, kMostSampleEvery, "seconds") ||
        (agentsEvery && !within("--agents", *agentsEvery, kMostSampleEvery, "seconds")))
        return false;
    // Unlike the times above, 0 is allowed here: a run without citizens.
    if (citizens && (*citizens < 0 || *citizens > crowd::PopulationLimits::kMaxQuantity)) {
        error = fmt::format("--citizens: {} is not a whole number from 0 to {}", *citizens,
                            crowd::PopulationLimits::kMaxQuantity);
        return false;
    }
    return true;
}

}  // namespace folkvale
