#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace folkvale {

// Points drawn over ranges of settings instead of a grid:
//   design = "random" | "lhs" | "sobol"   samples = N   design_seed = S (optional, 1)
//   [ranges]  "PATH" = [LOW, HIGH]
// random: N points drawn uniformly; lhs: a Latin hypercube of N points (each range cut
// into N equal strata, each stratum taken once); sobol: Saltelli's sampling for Sobol
// indices, N base rows of a 2k-dimensional Sobol sequence (after its first 2^m >= N
// points) giving N * (k + 2) points in
// the order A_j, AB_1j ... AB_kj, B_j (AB_ij is A_j with setting i taken from B_j). A range
// of whole numbers gives whole values; others are rounded to 6 significant digits, so
// folder names and tables stay readable. Random draws come from the engine's generator,
// seeded with design_seed: the same plan gives the same points.
struct SweepDesign {
    enum class Kind { Random, Lhs, Sobol };
    struct Range {
        std::string path;
        double low = 0.0, high = 0.0;
        bool whole = false;
        // Where a value sits in the range, 0 to 1.
        double unit(double value) const { return high > low ? (value - low) / (high - low) : 0.0; }
    };

    static constexpr unsigned kMostSobolSettings = 10;  // 2k dimensions of the sequence
    static constexpr std::uint64_t kMostSamples = 100000;
    static constexpr double kMostMagnitude = 1e15;  // a range's ends: exact in a double, whole or not

    Kind kind = Kind::Random;
    std::uint64_t samples = 0;
    std::uint64_t seed = 1;
    std::vector<Range> ranges;

    static const char* name(Kind kind);
    // nullopt and why when the plan's design entries are not sound.
    static std::optional<SweepDesign> fromJson(const nlohmann::json& plan, std::string& error);

    // Points in [0, 1]^k, one row per point, in the design's order.
    std::vector<std::vector<double>> unitPoints() const;
    // The settings' values of those points.
    std::vector<std::vector<nlohmann::json>> points() const;
    nlohmann::json valueAt(const Range& range, double unit) const;
};

}  // namespace folkvale
