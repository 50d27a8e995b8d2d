#include "crowd/behaviour/behavior_ai.hpp"

#include "crowd/population/gajo_citizen.hpp"

namespace crowd {

BehaviorAI::BehaviorAI(GajoCitizen& owner) : _owner(owner) {
    actions = std::make_unique<Actions>(owner);
    _interacaoHandler = std::make_unique<InteractionHandler>(owner);
    myMarkov = std::make_unique<MarkovGajo>(this);
    psy = std::make_unique<Psychology>();
    if (owner.blueprint) psy->personality = owner.blueprint->getPersonality();
    // After the link handler: the rewards take it at construction.
    rewards = std::make_unique<Rewards>(*this);
}

BehaviorAI::~BehaviorAI() = default;

void BehaviorAI::owner(GajoCitizen* value) { _owner = value; }

void BehaviorAI::Interacao(std::unique_ptr<InteractionHandler> value) {
    _interacaoHandler = std::move(value);
}

}  // namespace crowd
