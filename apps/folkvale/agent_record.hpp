#pragma once

#include <optional>
#include <string>

#include "platform/core/vector3.hpp"

namespace folkvale {

// One citizen at one moment, a row of agents.csv. Figures a citizen lacks are empty.
struct AgentRecord {
    int id = 0;
    platform::Vector3 position;
    std::string lifeState;           // INITIALIZE, VIVO, MORTO, DECOMPOS or ZOMBIE
    std::optional<int> chainState;   // its behaviour chain's state, 0 to 12
    std::string lastAction;          // the label of its last behaviour tick; empty before one
    std::optional<double> energy;
    std::optional<double> connectedness;
    std::optional<platform::Vector3> mood;
    std::string genome;  // 42 characters '0' or '1', bit 0 first; empty without a genome
};

}  // namespace folkvale
