#include "crowd/population/gajo_citizen.hpp"

#include "crowd/behaviour/behavior_ai.hpp"

namespace crowd {

GajoCitizen::GajoCitizen() = default;

// Out of line: the decision engine is only declared in the header.
GajoCitizen::~GajoCitizen() = default;

}  // namespace crowd
