#pragma once

#include "crowd/population/dna.hpp"

namespace crowd {

// One remembered partner: how often we met, how often it went well, and the partner's
// genome as last recorded in a cooperative social encounter (shared, not copied).
class IndividualRelatioship {
public:
    IndividualRelatioship();

    int id = 0;
    int qtInteractions = 0;
    int qtCooperations = 0;
    // All zeros while no genome has been recorded.
    Genome dna;
};

}  // namespace crowd
