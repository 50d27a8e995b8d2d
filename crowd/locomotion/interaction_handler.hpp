#pragma once

#include "crowd/population/memory_of_relationships.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

class GajoCitizen;

// A citizen's link with a partner, and the citizen's relationship memory, which it owns.
class InteractionHandler {
public:
    explicit InteractionHandler(GajoCitizen& parent);

    GajoCitizen* interactingPartner() const { return _partner.get(); }
    void interactingPartner(GajoCitizen* partner);

    platform::Ref<GajoCitizen> _parent;
    platform::Ref<GajoCitizen> _partner;
    bool isInteracting = false;
    MemoryOfRelationships Memoria;
};

}  // namespace crowd
