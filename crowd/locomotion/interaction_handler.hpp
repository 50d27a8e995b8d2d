#pragma once

#include <cstdint>

#include "crowd/population/memory_of_relationships.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

class GajoCitizen;

// A citizen's link with a partner, and the citizen's relationship memory, which it owns.
class InteractionHandler {
public:
    enum class InteractionState : std::int32_t {
        NEPIA = 0,
        WANTS_TO_GET_LINK = 1,
        IN_LINK = 2,
        WANTS_TO_BREAK_LINK = 3,
        FINISHED = 4,
    };

    // The distances come from the citizen's navigation radius as it stands now.
    explicit InteractionHandler(GajoCitizen& parent);

    GajoCitizen* interactingPartner() const { return _partner.get(); }
    void interactingPartner(GajoCitizen* partner);

    // Links this citizen with outro for duracao seconds, on both sides.
    void start(GajoCitizen& outro, float duracao);
    // Backs the citizen off when it stands closer than interactingDistance_min to its partner.
    void stepAwayYourBreathIsTooStinky();
    // Ends the link on both sides and sends the citizen back to its preferred position; safe
    // without a link.
    void stop();
    void breakIfFarAway();
    // Clears the interaction flags of the citizen's animation controller, if any is set.
    void resetInteractionAnimationVariables();

    InteractionState interactionState = InteractionState::NEPIA;
    platform::Ref<GajoCitizen> _parent;
    platform::Ref<GajoCitizen> _partner;
    bool isInteracting = false;
    float interactingDistance_min = 0.0f;
    float interactingDistance_max = 0.0f;
    MemoryOfRelationships Memoria;
    int walkBackAnimation = 0;
};

}  // namespace crowd
