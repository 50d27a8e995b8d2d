#include "crowd/behaviour/behavior_ai.hpp"

#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/interaction_animations.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/game_object.hpp"

namespace crowd {

BehaviorAI::BehaviorAI(GajoCitizen& owner) : _owner(owner) {
    actions = std::make_unique<Actions>(owner);
    _interacaoHandler = std::make_unique<InteractionHandler>(owner);
    myMarkov = std::make_unique<MarkovGajo>(this);
    psy = std::make_unique<Psychology>();
    if (owner.blueprint) psy->personality = owner.blueprint->getPersonality();
    // After the link handler: the rewards take it at construction.
    rewards = std::make_unique<Rewards>(*this);
    owner.iEstado = GajoCitizen::GajoState::VIVO;
    owner.gameObject().setActive(true);
    startDispatchLoop();
}

BehaviorAI::~BehaviorAI() { stopDispatchLoop(); }

void BehaviorAI::owner(GajoCitizen* value) { _owner = value; }

void BehaviorAI::Interacao(std::unique_ptr<InteractionHandler> value) {
    _interacaoHandler = std::move(value);
}

void BehaviorAI::startDispatchLoop() {
    GajoCitizen* o = owner();
    if (!o) return;
    if (!dispatcher) {
        dispatcher = &o->addComponent<Dispatcher>();
        dispatcher->setOwner(o);
    }
    // On the citizen's own component, so that stopping the citizen's routines stops it.
    dispatcherRoutine = o->startRoutine(dispatcher->init());
}

void BehaviorAI::stopDispatchLoop() {
    // The routine refers to this engine; it must never outlive it.
    if (GajoCitizen* o = owner(); o && dispatcherRoutine.running())
        o->stopRoutine(dispatcherRoutine);
    dispatcherRoutine = {};
}

void BehaviorAI::restart() {
    stopDispatchLoop();
    if (_interacaoHandler) _interacaoHandler->Memoria.listOfInteractionPartners.clear();
    startDispatchLoop();
}

// The metabolic step of a living owner.
void BehaviorAI::processBehavior() {
    GajoCitizen* o = owner();
    if (!o || o->iEstado != GajoCitizen::GajoState::VIVO) return;
    if (o->metabolism) o->metabolism->performMetabolicFunctions();
}

void BehaviorAI::cleanMemoria() {
    GajoCitizen* o = owner();
    if (!o) return;
    snapshot.iEstado = o->iEstado;
    snapshot.position = o->transform().position();
    if (psy) {
        snapshot.mood = psy->mood;
        snapshot.emotion = psy->emotion;
        snapshot.personality = psy->personality;
    }
    if (_interacaoHandler)
        snapshot.duracaoMediaInteracoes = _interacaoHandler->Memoria.duracaoMediaInteracoes;
    snapshot.action = "Move";
    if (Metabolism* m = o->metabolism.get()) {
        snapshot.energy = m->energy;
        snapshot.connectedness = m->connectedness;
        snapshot.chemicals = {m->chemicals[0], m->chemicals[1], m->chemicals[2]};
    }
    if (DNA* dna = o->blueprint.get()) {
        snapshot.blueprint = dna->dna;
        snapshot.energyTolerance = static_cast<float>(dna->getEnergyTolerance());
    }
    snapshot.numeroInteracoes = 0;
    snapshot.totalInteractionsN = 0;
    snapshot.totalCooperativeInteractionsW = 0;
    snapshot.typeOfInteraction = MemoryOfRelationships::TypeRelationship::VOID;
    snapshot.actionPerformed = 1;
}

void BehaviorAI::die() {
    closestPrey.reset();
    closestMate.reset();
    closestProdutor = nullptr;
    _interacaoHandler.reset();
    if (psy) psy->die();
    psy.reset();
    if (myMarkov) myMarkov->die();
    myMarkov.reset();
    if (rewards) rewards->die();
    rewards.reset();
    if (Dispatcher* d = dispatcher.get()) {
        d->_owner.reset();
        d->isDispatcherActive = false;
    }
    dispatcher.reset();
    if (actions) {
        actions->_owner.reset();
        actions->myanimations.reset();
    }
}

}  // namespace crowd
