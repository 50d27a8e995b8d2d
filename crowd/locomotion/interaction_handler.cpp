#include "crowd/locomotion/interaction_handler.hpp"

#include "crowd/population/gajo_citizen.hpp"

namespace crowd {

InteractionHandler::InteractionHandler(GajoCitizen& parent) : _parent(parent) {}

InteractionHandler::~InteractionHandler() = default;

void InteractionHandler::interactingPartner(GajoCitizen* partner) { _partner = partner; }

}  // namespace crowd
