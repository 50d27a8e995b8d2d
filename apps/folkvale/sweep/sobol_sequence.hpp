#pragma once

#include <cstdint>
#include <vector>

namespace folkvale {

// Sobol's low-discrepancy points in [0, 1)^d (Joe and Kuo's direction numbers, Gray-code
// order), the quasi-random sequence Saltelli's sampling is built on. The first point, all
// zeros, is the sequence's own and is kept: callers skip it when they want.
class SobolSequence {
public:
    static constexpr unsigned kMostDimensions = 21;

    // 1 to kMostDimensions dimensions.
    explicit SobolSequence(unsigned dimensions);

    unsigned dimensions() const { return static_cast<unsigned>(directions_.size()); }
    // The next point (the first call gives point 0).
    std::vector<double> next();

private:
    std::vector<std::vector<std::uint32_t>> directions_;  // [dimension][bit]
    std::vector<std::uint32_t> state_;
    std::uint64_t index_ = 0;
};

}  // namespace folkvale
