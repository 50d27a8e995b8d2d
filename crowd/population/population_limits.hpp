#pragma once

namespace crowd {

// The sane range of every number that a population file or the population manager's scene
// settings can set. Past them a run could never start (a count of a billion workers, each
// placed in turn) or asks for absurd memory, so a value outside is an error, not a clamp.
struct PopulationLimits {
    static constexpr int kMaxQuantity = 100000;      // citizens of the starting population
    static constexpr int kMaxWorkerCount = 1000;     // workers of one definition
    static constexpr int kMaxAnchorRadius = 1000;    // metres around an anchor
    static constexpr int kMaxAnchorHeight = 1000;    // metres, either way
    static constexpr float kMaxWorkerRadius = 1000;  // raioAtracao, freedom: metres
};

}  // namespace crowd
