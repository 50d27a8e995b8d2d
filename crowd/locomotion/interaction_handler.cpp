/*
 * Opens, watches and ends the link between two citizens, whose handlers point at each other while
 * it lasts. start closes older links, joins both handlers, slows both behaviours to the link's
 * length and halts both walkers. stop resets the state on both sides, but sends only its own
 * citizen walking again. Each side holds a linkOpen_ mark, and closing one side lowers the
 * other's, so the event stream hears of one ending per link. The class-wide stop request arrives
 * through a subscription that must not outlive the handler.
 */
#include "crowd/locomotion/interaction_handler.hpp"

#include <algorithm>
#include <cstddef>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_checks.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/global.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/transform.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {

namespace {

using V = AnimatorVocabulary;

// Null when the walker or its controller is absent; callers test the result or go through
// setBoolIfAny.
platform::Animator* controllerOf(const GajoCitizen* g) {
    WalkerAI* w = walkerOf(g);
    return w ? w->Animacao() : nullptr;
}

crowd::Navigation* navigationOf(const GajoCitizen* g) {
    WalkerAI* w = walkerOf(g);
    return w ? w->Navigation() : nullptr;
}

void setBoolIfAny(platform::Animator* a, std::string_view name, bool value) {
    if (a) a->setBool(name, value);
}

// One more link for a memory; the figure grows by duracao / n (not a re-averaged mean).
void countLink(MemoryOfRelationships& m, float duracao) {
    // Counted before dividing, so the first link divides by 1. From a count and figure of 0, links
    // of 6 and 4 seconds give 6/1 + 4/2 = 8.
    m.numeroInteracoes += 1;
    m.duracaoMediaInteracoes += duracao / static_cast<float>(m.numeroInteracoes);
}

// Each citizen gains its own boost, so the two sides of a link may rise by different amounts. One
// without a metabolism is skipped.
void boostConnectedness(GajoCitizen& g) {
    if (Metabolism* m = g.metabolism.get()) m->connectedness += m->boostConnectednessWithEncounters;
}

}  // namespace

// The assignment operator calls this after storing the new value, and only when the value differs.
// The world is asked for only once the citizen is known to be attached.
void LinkFlag::noteChange() const {
    if (const GajoCitizen* c = citizen_->get(); c && c->attached())
        c->world().noteChanged(c->gameObject(), kLinkChanged);
}

// A radius of 0.5 gives 0.75 as too close and 1.5 as too far. Without a navigation both distances
// stay 0: nobody would ever step away, and breakIfFarAway would end a link at any distance above
// 0.
InteractionHandler::InteractionHandler(GajoCitizen& parent)
    : _parent(parent), walkBackAnimation(platform::Animator::stringToHash(V::walkBackState)) {
    if (crowd::Navigation* nav = navigationOf(&parent)) {
        interactingDistance_min = 1.5f * nav->RAIO;
        interactingDistance_max = 3.0f * nav->RAIO;
    }
}

// The subscribed callback holds this handler's address, so it has to go before the handler does.
InteractionHandler::~InteractionHandler() { unsubscribeFromStopRequests(); }

// Sets this side only: no event is told and no link is marked open, which is the work of start.
void InteractionHandler::interactingPartner(GajoCitizen* partner) { _partner = partner; }

void InteractionHandler::start(GajoCitizen& outro, float duracao) {
    GajoCitizen* self = _parent.get();
    if (!self) return;
    InteractionHandler* other = handlerOf(&outro);

    // A link either side still has (with each other too: a link started again) gives way
    // to this one.
    closeLink(link_end::replaced);
    // If the two were linked with each other, the call above already lowered this side's mark, so
    // this one does nothing and a single ending is told.
    if (other) other->closeLink(link_end::replaced);
    linkOpen_ = true;
    if (other) other->linkOpen_ = true;
    CrowdEvents::citizen(CrowdEvent::Kind::LinkStarted, *self, &outro);

    // Set only after the old links are closed, because closeLink names the old partner from this
    // field, and before the step back, which measures the distance to the new one.
    _partner = &outro;
    if (other) other->_partner = self;

    stepAwayYourBreathIsTooStinky();

    countLink(Memoria, duracao);
    if (other) countLink(other->Memoria, duracao);

    boostConnectedness(*self);
    boostConnectedness(outro);

    // A link of 0.5 seconds gives an interval of 2, one of 5 seconds gives 5. The memories above
    // count the unraised duration.
    const float interval = std::max(duracao, 2.0f);
    if (self->behavior) self->behavior->dispatcherSpeed = interval;
    if (outro.behavior) outro.behavior->dispatcherSpeed = interval;

    for (InteractionHandler* h : {this, other}) {
        if (!h) continue;
        h->interactionState = InteractionState::WANTS_TO_GET_LINK;
        // Assigned through LinkFlag, so the World is told only if the citizen was not already
        // interacting.
        h->isInteracting = true;
    }

    setBoolIfAny(controllerOf(self), V::interact, true);
    setBoolIfAny(controllerOf(&outro), V::interact, true);

    // The partner answers from the state one below the initiator's.
    if (self->behavior && self->behavior->myMarkov && outro.behavior && outro.behavior->myMarkov)
        outro.behavior->myMarkov->currentState = self->behavior->myMarkov->currentState - 1;

    for (GajoCitizen* g : {&outro, self}) {
        if (crowd::Navigation* nav = navigationOf(g)) {
            nav->stopMoving();
            nav->locomotionMode = crowd::Navigation::LocomotionMode::MODE_STOPPED;
        }
    }
}

// Keeps no relationship memory and tells no link event. The duration becomes the interval as it
// is, without the floor of 2 used between citizens. The worker is told last, when the citizen has
// already been halted and flagged.
void InteractionHandler::start(GajoWorker& outro, float duracao) {
    GajoCitizen* self = _parent.get();
    if (!self) return;
    setBoolIfAny(controllerOf(self), V::interact, true);
    if (crowd::Navigation* nav = navigationOf(self)) nav->stopMoving();
    isInteracting = true;
    if (self->behavior) self->behavior->dispatcherSpeed = duracao;
    outro.startInteraction(*self);
}

// Needs _partner to be set. Moves only this citizen, and a distance of exactly
// interactingDistance_min counts as far enough.
void InteractionHandler::stepAwayYourBreathIsTooStinky() {
    GajoCitizen* self = _parent.get();
    GajoCitizen* partner = _partner.get();
    if (!self || !partner) return;
    platform::Transform& body = self->transform();
    const float d = platform::Vector3::distance(body.position(), partner->transform().position());
    if (d >= interactingDistance_min) return;

    platform::Animator* anim = controllerOf(self);
    if (anim) anim->crossFade(walkBackAnimation, 0.001f, anim->getLayerIndex(V::baseLayer));

    // Without an agent the height stays 0: the animation plays but the body keeps its place.
    float h = 0.0f;
    if (crowd::Navigation* nav = navigationOf(self))
        if (platform::NavMeshAgent* agent = nav->agent()) h = agent->height();
    // Back along its own facing plus forward along the partner's. With a height of 2 each part is
    // 0.02: face to face they add up to 0.04 away from the partner, while two bodies facing the
    // same way cancel out.
    body.setPosition(body.position() + body.forward() * (-h / 100.0f) +
                     partner->transform().forward() * (h / 100.0f));

    setBoolIfAny(anim, V::interact, true);
}

// Handles only the open marks and the event; states, partners and controllers are left to start
// and stop.
void InteractionHandler::closeLink(std::string_view why) {
    if (!linkOpen_) return;
    linkOpen_ = false;
    GajoCitizen* partner = _partner.get();
    // The partner's mark is lowered only if it still points back here; one that has since linked
    // with someone else keeps that link open.
    if (InteractionHandler* other = handlerOf(partner);
        other && other->_partner.get() == _parent.get())
        other->linkOpen_ = false;
    if (GajoCitizen* self = _parent.get())
        CrowdEvents::citizen(CrowdEvent::Kind::LinkEnded, *self, partner, why);
}

void InteractionHandler::stop(std::string_view why) {
    GajoCitizen* self = _parent.get();
    platform::Animator* anim = controllerOf(self);
    // Must come before _partner is cleared below, since the event names the partner.
    closeLink(why);

    interactionState = InteractionState::NEPIA;
    setBoolIfAny(anim, V::interact, false);
    setBoolIfAny(anim, V::frenteAFrente, false);

    Memoria.typeOfInteraction = MemoryOfRelationships::TypeRelationship::VOID;
    Memoria.isCooperativeInteractionC = false;
    isInteracting = false;

    if (alive(self) && self->behavior)
        self->behavior->dispatcherSpeed = Global::normalDispatcherInterval;

    // A partner that is no longer alive keeps its state; its own _partner is left as it is.
    if (GajoCitizen* partner = _partner.get(); alive(partner)) {
        // The partner's handler keeps its _partner, so a reader of interactingPartner should test
        // isInteracting first, as engagedPartner in look_at.cpp does.
        if (partner->behavior) {
            if (InteractionHandler* other = partner->behavior->Interacao()) {
                other->interactionState = InteractionState::NEPIA;
                other->isInteracting = false;
                other->Memoria.typeOfInteraction = MemoryOfRelationships::TypeRelationship::VOID;
                other->Memoria.isCooperativeInteractionC = false;
            }
            partner->behavior->dispatcherSpeed = Global::normalDispatcherInterval;
        }
        if (WalkerAI* w = walkerOf(partner)) {
            setBoolIfAny(w->Animacao(), V::interact, false);
            setBoolIfAny(w->Animacao(), V::frenteAFrente, false);
        }
    }

    _partner = nullptr;

    if (WalkerAI* w = walkerOf(self)) {
        if (crowd::Navigation* nav = w->Navigation()) {
            // The destination is set before walking starts again, so the citizen heads for its
            // preferred position and not for an older goal.
            if (platform::NavMeshAgent* agent = nav->agent())
                agent->setDestination(w->preferedPosition);
            nav->startWalking();
        }
    }
}

void InteractionHandler::breakIfFarAway() {
    GajoCitizen* self = _parent.get();
    GajoCitizen* partner = _partner.get();
    if (!self || !partner) return;
    const float d =
        platform::Vector3::distance(self->transform().position(), partner->transform().position());
    // Strictly farther: at exactly the maximum distance the link holds.
    if (d > interactingDistance_max) stop(link_end::farApart);
}

void InteractionHandler::resetInteractionAnimationVariables() {
    platform::Animator* anim = controllerOf(_parent.get());
    if (!anim) return;
    static constexpr std::string_view flags[] = {
        V::interact,         V::ataca,         V::mate,          V::noInitiativeWin,
        V::noInitiativeLose, V::initiativeWin, V::initiativeLose};
    // Writes only when something is set, so an idle citizen's controller is left alone.
    const bool anySet = std::any_of(std::begin(flags), std::end(flags),
                                    [anim](std::string_view f) { return anim->getBool(f); });
    // One raised flag is enough for all seven to be written. frenteAFrente is not among them; stop
    // lowers that one.
    if (!anySet) return;
    for (std::string_view f : flags) anim->setBool(f, false);
}

// Chemistry plus mood. The chemicals' dot product s becomes s / (s + 1), which for s of 0 or more
// stays below 1: s = 3 gives 0.75, and a mood term of 0.25 makes it 1.0. A missing metabolism
// scores 0; a missing psyche only drops the mood term.
float InteractionHandler::engageInDialog(GajoCitizen* interactionPartner) const {
    const GajoCitizen* self = _parent.get();
    if (!self || !interactionPartner) return 0.0f;
    const Metabolism* mine = self->metabolism.get();
    const Metabolism* theirs = interactionPartner->metabolism.get();
    if (!mine || !theirs) return 0.0f;
    float s = 0.0f;
    // Indexed by this citizen's count, so the partner must have at least as many chemicals.
    for (std::size_t i = 0; i < mine->chemicals.size(); ++i)
        s += mine->chemicals[i] * theirs->chemicals[i];
    float score = 1.0f - 1.0f / (s + 1.0f);
    if (self->behavior && self->behavior->psy && interactionPartner->behavior &&
        interactionPartner->behavior->psy)
        score += psychologyAccessment(self->behavior->psy->mood,
                                      interactionPartner->behavior->psy->mood);
    return score;
}

// Judges the average of both moods, so the order of the two does not matter. A component of
// exactly 0.5 counts as low, and y is looked at only when x is high. Moods (0.8, 0.2, 0.9) and
// (0.2, 0.2, 0.3) average to x 0.5, y 0.2, z 0.6: low x with high z gives -1.
float InteractionHandler::psychologyAccessment(const platform::Vector3& mood1,
                                               const platform::Vector3& mood2) {
    const platform::Vector3 m = (mood1 + mood2) / 2.0f;
    if (m.x > 0.5f) {
        if (m.y > 0.5f) return m.z > 0.5f ? 1.0f : 0.25f;
        return 1.0f;
    }
    return m.z > 0.5f ? -1.0f : 0.25f;
}

void InteractionHandler::subscribeToStopRequests() {
    // A second subscription would run stop twice for one request.
    if (stopRequestToken != 0) return;
    stopRequestToken = Dispatcher::subscribeStopInteraction([this] { stop(); });
}

void InteractionHandler::unsubscribeFromStopRequests() {
    if (stopRequestToken == 0) return;
    Dispatcher::unsubscribeStopInteraction(stopRequestToken);
    // Back to 0 so that the destructor can call this again after die without unsubscribing twice.
    stopRequestToken = 0;
}

// Drops the subscription and the remembered partners only; an open link is not ended here.
void InteractionHandler::die() {
    unsubscribeFromStopRequests();
    Memoria.listOfInteractionPartners.clear();
}

}  // namespace crowd
