/*
 * Produces quasi-random points one at a time. The constructor expands one table row per dimension
 * into 32 direction numbers; each next() call then XORs one of them per dimension into an integer
 * state and scales it to a double. The sequence depends only on the dimension count and the number
 * of calls so far.
 */
#include "apps/folkvale/sweep/sobol_sequence.hpp"

#include <bit>
#include <stdexcept>

namespace folkvale {

namespace {

constexpr unsigned kBits = 32;

// Dimensions 2 on: the primitive polynomial's degree s and inner coefficients a, and the
// first s direction numbers m (new-joe-kuo-6.21201).
struct Primitive {
    unsigned s;
    unsigned a;
    std::uint32_t m[7];
};
constexpr Primitive kPrimitives[SobolSequence::kMostDimensions - 1] = {
    {1, 0, {1}},
    {2, 1, {1, 3}},
    {3, 1, {1, 3, 1}},
    {3, 2, {1, 1, 1}},
    {4, 1, {1, 1, 3, 3}},
    {4, 4, {1, 3, 5, 13}},
    {5, 2, {1, 1, 5, 5, 17}},
    {5, 4, {1, 1, 5, 5, 5}},
    {5, 7, {1, 1, 7, 11, 19}},
    {5, 11, {1, 1, 5, 1, 1}},
    {5, 13, {1, 1, 1, 3, 11}},
    {5, 14, {1, 3, 5, 5, 31}},
    {6, 1, {1, 3, 3, 9, 7, 49}},
    {6, 13, {1, 1, 1, 15, 21, 21}},
    {6, 16, {1, 3, 1, 13, 27, 49}},
    {6, 19, {1, 1, 1, 15, 7, 5}},
    {6, 22, {1, 3, 1, 15, 13, 25}},
    {6, 25, {1, 1, 5, 5, 19, 61}},
    {7, 1, {1, 3, 7, 11, 23, 15, 103}},
    {7, 4, {1, 3, 7, 13, 13, 15, 69}},
};

}  // namespace

SobolSequence::SobolSequence(unsigned dimensions) {
    if (dimensions < 1 || dimensions > kMostDimensions)
        throw std::invalid_argument("SobolSequence: 1 to 21 dimensions");
    directions_.assign(dimensions, std::vector<std::uint32_t>(kBits));
    // Dimension 0 has no table row. Its single-bit directions give 0, 0.5, 0.75, 0.25 as the first
    // points.
    for (unsigned k = 0; k < kBits; ++k) directions_[0][k] = std::uint32_t{1} << (kBits - 1 - k);
    for (unsigned d = 1; d < dimensions; ++d) {
        const auto& p = kPrimitives[d - 1];
        auto& v = directions_[d];
        for (unsigned k = 0; k < kBits; ++k) {
            if (k < p.s) {
                v[k] = p.m[k] << (kBits - 1 - k);
                continue;
            }
            // Each later direction is built from the s before it, so k must ascend. For {2, 1, {1,
            // 3}}, v[2] = v[0] ^ (v[0] >> 2) ^ v[1].
            v[k] = v[k - p.s] ^ (v[k - p.s] >> p.s);
            for (unsigned l = 1; l < p.s; ++l)
                if ((p.a >> (p.s - 1 - l)) & 1u) v[k] ^= v[k - l];
        }
    }
    state_.assign(dimensions, 0);
}

std::vector<double> SobolSequence::next() {
    if (index_ > 0) {
        // Gray code: point n differs from point n-1 by the direction of n-1's lowest zero bit.
        const auto bit = static_cast<unsigned>(std::countr_one(index_ - 1));
        if (bit >= kBits) throw std::length_error("SobolSequence: more than 2^32 points");
        for (std::size_t d = 0; d < state_.size(); ++d) state_[d] ^= directions_[d][bit];
    }
    ++index_;
    std::vector<double> point(state_.size());
    // The state stays below 2^32, which a double holds exactly, so a coordinate never rounds up to
    // 1.
    for (std::size_t d = 0; d < state_.size(); ++d)
        point[d] = static_cast<double>(state_[d]) / 4294967296.0;
    return point;
}

}  // namespace folkvale
