#include "apps/folkvale/snapshot_text.hpp"

#include <fmt/format.h>

namespace folkvale {

namespace {

using crowd::GajoCitizen;
using Relationship = crowd::MemoryOfRelationships::TypeRelationship;

std::string triple(const platform::Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
}

const char* relationshipName(Relationship r) {
    switch (r) {
        case Relationship::SOCIAL:
            return "SOCIAL";
        case Relationship::TRADE:
            return "TRADE";
        case Relationship::VOID:
            break;
    }
    return "VOID";
}

}  // namespace

std::string SnapshotText::stateName(GajoCitizen::GajoState state) {
    const std::string_view name = GajoCitizen::stateName(state);
    return name.empty() ? std::to_string(static_cast<int>(state)) : std::string(name);
}

std::string SnapshotText::genomeBits(const std::vector<int>& genome) {
    std::string bits;
    bits.reserve(genome.size());
    for (int bit : genome) bits += bit == 1 ? '1' : '0';
    return bits;
}

std::vector<std::string> SnapshotText::lines(const crowd::BehaviorAI::Snapshot& s) {
    const std::string genome = s.blueprint ? genomeBits(*s.blueprint) : std::string();
    return {
        "position " + triple(s.position),
        "state " + stateName(s.iEstado),
        "action " + (s.action.empty() ? std::string("-") : s.action) + " (" +
            std::to_string(s.actionPerformed) + ")",
        "mood " + triple(s.mood),
        "emotion " + triple(s.emotion),
        "personality " + triple(s.personality),
        fmt::format("energy {:.2f} (tolerance {:.2f})", s.energy + 0.0f, s.energyTolerance + 0.0f),
        fmt::format("connectedness {:.2f}", s.connectedness + 0.0f),
        "chemicals " + triple(s.chemicals),
        fmt::format("interactions {} ({} cooperative of {}), mean length {:.2f} s",
                    s.numeroInteracoes, s.totalCooperativeInteractionsW, s.totalInteractionsN,
                    s.duracaoMediaInteracoes + 0.0f),
        std::string("last link ") + relationshipName(s.typeOfInteraction),
        "genome " + (genome.empty() ? std::string("-") : genome),
    };
}

}  // namespace folkvale
