#pragma once

#include <string>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"

namespace folkvale {

// A citizen's latest memory record as lines of text, for the viewer's panel.
class SnapshotText {
  public:
    static std::vector<std::string> lines(const crowd::BehaviorAI::Snapshot& snapshot);
    static std::string stateName(crowd::GajoCitizen::GajoState state);
    // A genome as '0' and '1' characters, bit 0 first.
    static std::string genomeBits(const std::vector<int>& genome);
};

}  // namespace folkvale
