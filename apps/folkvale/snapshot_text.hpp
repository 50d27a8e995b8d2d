#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/behaviour/sensing_flags.hpp"

namespace folkvale {

// A citizen in plain words, for the viewer's panel and the Python layer's inspector: one
// "what: value" line each ("hungry: no", "mate near: yes"), never the engine's own debug
// names.
class SnapshotText {
  public:
    // The latest memory record.
    static std::vector<std::string> lines(const crowd::BehaviorAI::Snapshot& snapshot);
    // What the citizen sensed at its last tick, every percept, in the engine's order.
    static std::vector<std::string> senses(const crowd::SensingFlags& flags);
    // Its decision engine: where its chain stands, its last reward and the partners it
    // remembers.
    static std::vector<std::string> decision(const crowd::BehaviorAI& behavior);

    // "alive", "zombie"...
    static std::string lifeWords(crowd::GajoCitizen::GajoState state);
    // "S5 court known mate"; an id the chain does not have is named by its number.
    static std::string chainStateWords(int id);
    // "trade cooperative win" for "Trade_Coop_Win"; "none" before the first tick.
    static std::string actionWords(std::string_view label);

    // The life state as the report files name it ("VIVO", "ZOMBIE").
    static std::string stateName(crowd::GajoCitizen::GajoState state);
    // A genome as '0' and '1' characters, bit 0 first.
    static std::string genomeBits(const std::vector<int>& genome);
};

}  // namespace folkvale
