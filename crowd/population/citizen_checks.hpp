#pragma once

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/population/gajo_citizen.hpp"

namespace crowd {

class InteractionHandler;
class WalkerAI;

// A citizen that exists and is alive (not dead, decomposing or a zombie).
inline bool alive(const GajoCitizen* g) {
    return g != nullptr && g->iEstado == GajoCitizen::GajoState::VIVO;
}

// The citizen's walker, or null for no citizen.
inline WalkerAI* walkerOf(const GajoCitizen* g) { return g ? g->walker.get() : nullptr; }

// The citizen's link handler, or null for no citizen or one without a behaviour.
inline InteractionHandler* handlerOf(const GajoCitizen* g) {
    return g && g->behavior ? g->behavior->Interacao() : nullptr;
}

}  // namespace crowd
