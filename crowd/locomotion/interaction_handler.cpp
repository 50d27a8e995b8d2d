#include "crowd/locomotion/interaction_handler.hpp"

#include <algorithm>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/global.hpp"
#include "platform/anim/animator.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {

using platform::Vector3;
using V = AnimatorVocabulary;

namespace {

constexpr float kMinimumLinkSeconds = 2.0f;

InteractionHandler* handlerOf(const GajoCitizen& g) {
    return g.behavior ? g.behavior->Interacao() : nullptr;
}

platform::Animator* controllerOf(const GajoCitizen& g) {
    return g.walker ? g.walker->Animacao() : nullptr;
}

Navigation* navigationOf(const GajoCitizen& g) {
    return g.walker ? g.walker->Navigation() : nullptr;
}

bool alive(const GajoCitizen& g) { return g.iEstado == GajoCitizen::GajoState::VIVO; }

}  // namespace

InteractionHandler::InteractionHandler(GajoCitizen& parent)
    : _parent(parent), walkBackAnimation(platform::Animator::stringToHash(V::walkBackState)) {
    if (const Navigation* nav = navigationOf(parent)) {
        interactingDistance_min = 1.5f * nav->RAIO;
        interactingDistance_max = 3.0f * nav->RAIO;
    }
}

InteractionHandler::~InteractionHandler() = default;

void InteractionHandler::interactingPartner(GajoCitizen* partner) { _partner = partner; }

void InteractionHandler::start(GajoCitizen& outro, float duracao) {
    GajoCitizen* self = _parent.get();
    if (!self) return;
    InteractionHandler* other = handlerOf(outro);

    _partner = &outro;
    if (other) other->_partner = self;

    stepAwayYourBreathIsTooStinky();

    // The running figure grows by duracao / n; it is not a re-averaged mean.
    for (InteractionHandler* h : {this, other}) {
        if (!h) continue;
        h->Memoria.numeroInteracoes += 1;
        h->Memoria.duracaoMediaInteracoes +=
            duracao / static_cast<float>(h->Memoria.numeroInteracoes);
    }
    for (GajoCitizen* g : {self, &outro})
        if (g->metabolism)
            g->metabolism->connectedness += g->metabolism->boostConnectednessWithEncounters;
    for (GajoCitizen* g : {self, &outro})
        if (g->behavior) g->behavior->dispatcherSpeed = std::max(duracao, kMinimumLinkSeconds);
    for (InteractionHandler* h : {this, other}) {
        if (!h) continue;
        h->interactionState = InteractionState::WANTS_TO_GET_LINK;
        h->isInteracting = true;
    }
    for (GajoCitizen* g : {self, &outro})
        if (platform::Animator* a = controllerOf(*g)) a->setBool(V::interact, true);
    if (outro.behavior && outro.behavior->myMarkov && self->behavior && self->behavior->myMarkov)
        outro.behavior->myMarkov->currentState = self->behavior->myMarkov->currentState - 1;
    for (GajoCitizen* g : {&outro, self}) {
        if (Navigation* nav = navigationOf(*g)) {
            nav->stopMoving();
            nav->locomotionMode = Navigation::LocomotionMode::MODE_STOPPED;
        }
    }
}

void InteractionHandler::stepAwayYourBreathIsTooStinky() {
    GajoCitizen* self = _parent.get();
    GajoCitizen* partner = _partner.get();
    if (!self || !partner) return;
    const Vector3 own = self->transform().position();
    if (Vector3::distance(own, partner->transform().position()) >= interactingDistance_min) return;

    platform::Animator* controller = controllerOf(*self);
    if (controller)
        controller->crossFade(walkBackAnimation, 0.001f, controller->getLayerIndex(V::baseLayer));
    const Navigation* nav = navigationOf(*self);
    const float h = nav && nav->agent() ? nav->agent()->height() : 0.0f;
    self->transform().setPosition(own + self->transform().forward() * (-h / 100.0f) +
                                  partner->transform().forward() * (h / 100.0f));
    if (controller) controller->setBool(V::interact, true);
}

void InteractionHandler::stop() {
    GajoCitizen* self = _parent.get();
    interactionState = InteractionState::NEPIA;
    if (self) {
        if (platform::Animator* a = controllerOf(*self)) {
            a->setBool(V::interact, false);
            a->setBool(V::frenteAFrente, false);
        }
    }
    Memoria.typeOfInteraction = MemoryOfRelationships::TypeRelationship::VOID;
    Memoria.isCooperativeInteractionC = false;
    isInteracting = false;
    if (self && alive(*self) && self->behavior)
        self->behavior->dispatcherSpeed = Global::normalDispatcherInterval;

    // Only a living partner is reset; its own partner field is left alone.
    if (GajoCitizen* partner = _partner.get(); partner && alive(*partner)) {
        if (partner->behavior) {
            if (InteractionHandler* other = handlerOf(*partner)) {
                other->interactionState = InteractionState::NEPIA;
                other->isInteracting = false;
                other->Memoria.typeOfInteraction = MemoryOfRelationships::TypeRelationship::VOID;
                other->Memoria.isCooperativeInteractionC = false;
            }
            partner->behavior->dispatcherSpeed = Global::normalDispatcherInterval;
        }
        if (partner->walker) {
            if (platform::Animator* a = controllerOf(*partner)) {
                a->setBool(V::interact, false);
                a->setBool(V::frenteAFrente, false);
            }
        }
    }
    _partner.reset();

    if (!self || !self->walker) return;
    if (Navigation* nav = navigationOf(*self)) {
        if (platform::NavMeshAgent* agent = nav->agent())
            agent->setDestination(self->walker->preferedPosition);
        nav->startWalking();
    }
}

void InteractionHandler::breakIfFarAway() {
    GajoCitizen* self = _parent.get();
    GajoCitizen* partner = _partner.get();
    if (!self || !partner) return;
    if (Vector3::distance(self->transform().position(), partner->transform().position()) >
        interactingDistance_max)
        stop();
}

void InteractionHandler::resetInteractionAnimationVariables() {
    GajoCitizen* self = _parent.get();
    platform::Animator* a = self ? controllerOf(*self) : nullptr;
    if (!a) return;
    static constexpr std::string_view kFlags[] = {
        V::interact,         V::ataca,         V::mate,          V::noInitiativeWin,
        V::noInitiativeLose, V::initiativeWin, V::initiativeLose};
    bool any = false;
    for (auto flag : kFlags) any = any || a->getBool(flag);
    if (!any) return;
    for (auto flag : kFlags) a->setBool(flag, false);
}

}  // namespace crowd
