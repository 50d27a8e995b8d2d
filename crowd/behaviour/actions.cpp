/*
 * Carries out what a citizen has decided to do: walk, wander, trade with another citizen under the
 * name of an attack, eat from a worker, or court a mate. An action typically records the activity
 * on the citizen, steers its walker, takes a price from its metabolism's energy and sets the
 * dispatcher speed, then returns a number that scores the outcome. Encounters also write to the
 * other party: its stores, animation state, memory and interaction flags. Small null-tolerant
 * helpers reach those parts, so a citizen lacking one skips that effect. Once die() has run, the
 * actions must not count on having an owner.
 */
#include "crowd/behaviour/actions.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/locomotion/interaction_animations.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_checks.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/transform.hpp"

namespace crowd {

namespace {

using platform::Vector3;
using What = Actions::TypeOfActionBeingPerformed;
using AnimState = InteractionAnimations::MyState;

// A store holding exactly this marks a resource the citizen does not carry.
constexpr float kNotCarried = -1.0f;
// The worker keeps this much of each store it is eaten from.
constexpr float kProducerReserve = 10.0f;

// Behaviour, walker and metabolism can each be absent, so the lookups here return null and the
// setters built on them do nothing. Callers need no checks of their own.
InteractionHandler* handlerOf(const GajoCitizen& g) {
    return g.behavior ? g.behavior->Interacao() : nullptr;
}

// The pointer leads into the handler's own Memoria and is not owned by the caller, so use it at
// once and do not keep it.
MemoryOfRelationships* memoryOf(const GajoCitizen& g) {
    InteractionHandler* h = handlerOf(g);
    return h ? &h->Memoria : nullptr;
}

// Also null after the citizen's Actions has run die(), which frees the animations.
InteractionAnimations* animationsOf(const GajoCitizen& g) {
    return g.behavior && g.behavior->actions ? g.behavior->actions->myanimations.get() : nullptr;
}

// Besides giving access, a null result serves as a test: ataca() does not trade with a prey that
// has no animator, and attemptMate() leaves such a mate's animation state alone.
platform::Animator* controllerOf(const GajoCitizen& g) {
    const WalkerAI* walker = g.walker.get();
    return walker ? walker->Animacao() : nullptr;
}

Navigation* navigationOf(const GajoCitizen& g) {
    const WalkerAI* walker = g.walker.get();
    return walker ? walker->Navigation() : nullptr;
}

// Only stores the state; nothing plays until anima() is called, so set the state before play().
void setAnimation(const GajoCitizen& g, AnimState state) {
    if (InteractionAnimations* a = animationsOf(g)) a->interactionState = state;
}

void play(const GajoCitizen& g) {
    if (InteractionAnimations* a = animationsOf(g)) a->anima();
}

// Lets the interaction animations play.
void enableController(const GajoCitizen& g) {
    if (platform::Animator* animator = controllerOf(g)) animator->setEnabled(true);
}

void setWalkerTarget(const GajoCitizen& g, const Vector3& at) {
    if (WalkerAI* walker = g.walker.get()) walker->target(at);
}

void setCooperative(const GajoCitizen& g, bool cooperative) {
    if (MemoryOfRelationships* m = memoryOf(g)) m->isCooperativeInteractionC = cooperative;
}

void setInteracting(const GajoCitizen& g, bool interacting) {
    if (InteractionHandler* h = handlerOf(g)) h->isInteracting = interacting;
}

void setDispatcherSpeed(const GajoCitizen& g, float seconds) {
    if (g.behavior) g.behavior->dispatcherSpeed = seconds;
}

// A citizen without behaviour counts as not relaxed at all, which gives the largest value in the
// interaction formulas below.
float relaxationOf(const GajoCitizen& g) { return g.behavior ? g.behavior->relaxation : 0.0f; }

// There is no lower bound here: a price above the remaining energy leaves it negative.
void charge(const GajoCitizen& g, float price) {
    if (g.metabolism) g.metabolism->energy -= price;
}

}  // namespace

Actions::Actions(GajoCitizen& owner)
    : _owner(owner), myanimations(std::make_unique<InteractionAnimations>(owner)) {}

// Out of line: the animation selector is only declared in the header.
Actions::~Actions() = default;

// Global mirrors the activity of the one tracked citizen. Code that assigns whatAmIDoing directly,
// as the encounter outcomes do, bypasses this mirror.
void Actions::track(What what) {
    GajoCitizen* self = owner();
    if (!self) return;
    self->whatAmIDoing = what;
    if (self->id == Global::whoIsBeingTracked) Global::whatAmIDoing = what;
}

float Actions::move(const Vector3& posicaoObjecto) {
    makeMovement(posicaoObjecto);
    return 0.0f;
}

// A null target does nothing at all: no activity is recorded and no energy is charged.
float Actions::move(GajoCitizen* posicaoObjecto) {
    if (posicaoObjecto) makeMovement(posicaoObjecto->transform().position());
    return 0.0f;
}

float Actions::makeMovement(const Vector3& posicaoObjecto) {
    track(What::MOVE);
    GajoCitizen* self = owner();
    if (!self) return 0.0f;
    if (posicaoObjecto == Vector3::zero()) {
        // A zero target means "go wandering"; when wandering itself has nowhere to go (its
        // preferred position is zero too) the citizen stays put instead of handing over back
        // and forth.
        if (!insideWander_) wander();
        return 0.0f;
    }
    setWalkerTarget(*self, posicaoObjecto);
    charge(*self, self->priceMovement);
    // Running needs all three mood limits passed strictly: (-0.6, 0.6, -0.6) runs, while (-0.5,
    // 0.6, -0.6) walks. A missing psyche counts as a zero mood, so the citizen walks.
    if (Navigation* navigation = navigationOf(*self)) {
        const Vector3 mood =
            self->behavior && self->behavior->psy ? self->behavior->psy->mood : Vector3::zero();
        if (mood.x < -0.5f && mood.y > 0.5f && mood.z < -0.5f)
            navigation->startRunning();
        else
            navigation->startWalking();
    }
    setDispatcherSpeed(*self, 1.0f);
    return 0.0f;
}

float Actions::wander() {
    track(What::WANDER);
    GajoCitizen* self = owner();
    if (!self) return -0.01f;
    // Stops makeMovement() from calling back into wander() when the preferred position is zero. It
    // must be cleared again before leaving, or later zero targets would no longer start a wander.
    insideWander_ = true;
    WalkerAI* walker = self->walker.get();
    if (walker) {
        const Navigation* navigation = walker->Navigation();
        // A new goal is picked once the old one is within 15 radii: with RAIO 0.5 that is nearer
        // than 7.5. Without navigation the reach is 0, and no distance is below that, so the goal
        // stays.
        const float reach = 15.0f * (navigation ? navigation->RAIO : 0.0f);
        if (Vector3::distance(self->transform().position(), walker->preferedPosition) < reach)
            walker->getNextGoalPoint();
        walker->target(walker->preferedPosition);
        // For a non-zero goal this records MOVE over WANDER and charges priceMovement, which is
        // charged again below. It may also start a run and sets the dispatcher speed to 1, so the
        // walk and the speed of 5 have to be set after it.
        makeMovement(walker->preferedPosition);
        if (Navigation* n = walker->Navigation()) n->startWalking();
    }
    insideWander_ = false;
    charge(*self, self->priceMovement);
    setDispatcherSpeed(*self, 5.0f);
    return -0.01f;
}

float Actions::ataca(GajoCitizen* prey) {
    track(What::ATACA);
    GajoCitizen* self = owner();
    if (!self) return 0.0f;
    // The engine attacks only a prey it has; without one the attack is only paid for.
    if (prey) setWalkerTarget(*self, prey->transform().position());
    float result = 0.0f;
    if (prey && alive(self) && alive(prey)) {
        if (controllerOf(*prey)) {
            setInteracting(*self, true);
            setInteracting(*prey, true);
            prey->whatAmIDoing = What::ATACA_COOPERA;
            // The trade is real here, so the stores have already changed by the time the outcome
            // picks animations and flags. A positive score means cooperation.
            result = negoceia(prey, true);
            bool cooperative = false;
            if (result > 0.0f) {
                setAnimation(*self, AnimState::ATACK_YESinitiative_WIN);
                setAnimation(*prey, AnimState::ATACK_NOinitiative_WIN);
                self->whatAmIDoing = What::ATACA_COOPERA;
                enableController(*self);
                // Replaces the prey's position, set as target above, with the citizen's own, so it
                // stays for the interaction.
                setWalkerTarget(*self, self->transform().position());
                cooperative = true;
            } else {
                setAnimation(*self, AnimState::ATACK_YESinitiative_LOSE);
                setAnimation(*prey, AnimState::ATACK_NOinitiative_LOSE);
                self->whatAmIDoing = What::ATACA_NAOCOOPERA;
            }
            setCooperative(*self, cooperative);
            setCooperative(*prey, cooperative);
            // Happens on both outcomes. The value runs from 10 at relaxation 0 down to 7.5 at
            // relaxation 1.
            self->startInteraction(*prey, 10.0f - 2.5f * relaxationOf(*self));
        }
        play(*self);
        play(*prey);
        CrowdEvents::citizen(CrowdEvent::Kind::Attack, *self, prey,
                             result > 0.0f ? "cooperative" : "refused");
    }
    charge(*self, self->priceAttack);
    return result;
}

// Barters stores between the two citizens and scores the result from 0 up to, but not including,
// 1. With isTradingForReal false the stores stay untouched and no event is sent, but both memories
// still receive the would-be gain. Without both metabolisms it returns 0 and leaves the memories
// as they were.
float Actions::negoceia(GajoCitizen* prey, bool isTradingForReal) {
    GajoCitizen* self = owner();
    if (prey == nullptr || self == nullptr || !self->metabolism || !prey->metabolism) return 0.0f;
    std::array<float, 3>& c = self->metabolism->chemicals;
    std::array<float, 3>& p = prey->metabolism->chemicals;
    // Each side holds back a quarter of its own hunger threshold and offers only the surplus: with
    // a threshold of 40, a store of 25 offers 15.
    const float tc = 0.25f * self->metabolism->gajoFomeEnergyThereshold;
    const float tp = 0.25f * prey->metabolism->gajoFomeEnergyThereshold;

    // Offers of the citizen, then the prey's counter-offer for every open one.
    std::array<PotencialNegocio, 3> deals{};
    std::size_t b = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Both must carry the resource, and the receiver's store must be under 1000. Offers are
        // packed from the front of deals, so b counts them.
        if (c[i] != kNotCarried && p[i] != kNotCarried && c[i] > tc && p[i] < 1000.0f) {
            deals[b] = {static_cast<float>(i), c[i] - tc, -1.0f, 0.0f};
            ++b;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (c[i] != kNotCarried && p[i] != kNotCarried && p[i] > tp && c[i] < 1000.0f) {
            for (PotencialNegocio& deal : deals) {
                // -1 marks a side still open. The first store the prey can spare fills all open
                // records, so later stores find none left.
                if (deal.index_J == -1.0f) {
                    deal.index_J = static_cast<float>(i);
                    deal.quantidade_J = p[i] - tp;
                }
            }
        }
    }

    // Settle every deal up to the first one left open; untouched records move nothing.
    float sum = 0.0f;
    for (const PotencialNegocio& deal : deals) {
        if (deal.index_I == -1.0f || deal.index_J == -1.0f) break;
        // The smaller side limits the deal and fractions are dropped: 15 against 7.8 moves 7.
        const float amount = std::trunc(std::min(deal.quantidade_I, deal.quantidade_J));
        if (isTradingForReal) {
            const auto given = static_cast<std::size_t>(deal.index_I);
            const auto received = static_cast<std::size_t>(deal.index_J);
            // What one citizen gains the other loses, so the pair's total of each resource is
            // unchanged. If both indexes name the same store, the moves cancel out.
            c[received] += amount;
            p[given] += amount;
            c[given] -= amount;
            p[received] -= amount;
        }
        sum += amount;
    }

    if (MemoryOfRelationships* m = memoryOf(*self)) m->ganhoTradingOrSocializing = sum;
    if (MemoryOfRelationships* m = memoryOf(*prey)) m->ganhoTradingOrSocializing = sum;
    if (isTradingForReal && sum > 0.0f)
        CrowdEvents::citizen(CrowdEvent::Kind::Trade, *self, prey, {}, sum);
    // Grows with the amount but stays below 1: a sum of 4 gives 0.75 and a sum of 1 gives 0. The
    // test for zero avoids dividing by it.
    return sum > 0.0f ? 1.0f - 1.0f / sum : 0.0f;
}

float Actions::ataca(GajoWorker* produtor) {
    track(What::COME_PRODUTOR);
    return produtor ? comeProdutor(*produtor) : 0.0f;
}

float Actions::comeProdutor(GajoWorker& produtor) {
    GajoCitizen* self = owner();
    if (!self) return 0.0f;
    play(*self);
    produtor.startInteraction(*self);
    self->startInteraction(produtor, 0.05f);

    // Each store of the citizen is filled from the worker's next store, round the three.
    std::array<float, 3>& w = produtor.chemicals();
    // Indexed by the citizen's store: 0 draws on the worker's 1, 1 on its 2, and 2 on its 0. A
    // store the citizen does not carry is skipped, and its source is left alone.
    constexpr std::array<std::size_t, 3> source{1, 2, 0};
    float before = 0.0f;
    float taken = 0.0f;
    float last = 0.0f;
    if (Metabolism* m = self->metabolism.get()) {
        std::array<float, 3>& c = m->chemicals;
        for (std::size_t k = 0; k < 3; ++k) {
            if (c[k] == kNotCarried) continue;
            float& store = w[source[k]];
            float amount = 0.0f;
            if (store > kProducerReserve) {
                amount = store - kProducerReserve;
                store -= kProducerReserve;
            } else {
                amount = store;
                store = 0.0f;
            }
            before += c[k];
            c[k] += amount;
            taken += amount;
            last = amount;
        }
    }

    CrowdEvents::worker(CrowdEvent::Kind::Eating, produtor, self, taken);
    setDispatcherSpeed(*self, 12.0f);
    enableController(*self);
    // The 0.01 replaces a zero total, so a citizen that came with empty stores gets a large finite
    // gain: 5 / 0.01 is 500, against 5 / 20 = 0.25 for one that had 20.
    if (MemoryOfRelationships* memory = memoryOf(*self))
        memory->ganhoTradingOrSocializing = before > 0.0f ? last / before : last / 0.01f;
    return taken;
}

// Returns 1 if the mate accepts, otherwise 0. With isSocializingForReal false the animations,
// activities and flags are still set on both; only the events, the reproduction and the rise in
// connectedness are left out.
float Actions::attemptMate(GajoCitizen* closestMate, bool isSocializingForReal) {
    GajoCitizen* self = owner();
    if (!self) return 0.0f;
    self->whatAmIDoing = What::ATTEMPT_MATE;
    float result = 0.0f;
    if (closestMate && alive(self) && alive(closestMate)) {
        GajoCitizen& mate = *closestMate;
        mate.whatAmIDoing = What::ATTEMPT_MATE;
        const Metabolism* mateMetabolism = mate.metabolism.get();
        // Only the mate's need decides: with a threshold of 3 it accepts at 5.5 and refuses at 6.
        // A mate without metabolism refuses.
        const bool accepted = mateMetabolism != nullptr &&
                              mateMetabolism->connectedness <
                                  2.0f * mateMetabolism->connectednessLevelForSuccessThreshold;
        if (accepted) {
            setAnimation(*self, AnimState::MATE_YESinitiative_WIN);
            if (controllerOf(mate)) setAnimation(mate, AnimState::MATE_NOinitiative_WIN);
            self->whatAmIDoing = What::ATTEMPT_MATE_COOPERA;
            mate.whatAmIDoing = What::ATTEMPT_MATE_COOPERA;
            setCooperative(*self, true);
            setCooperative(mate, true);
            self->startInteraction(mate, 5.0f - 2.5f * relaxationOf(*self));
            setInteracting(*self, true);
            setInteracting(mate, true);
            setDispatcherSpeed(*self, 2.5f);
            if (isSocializingForReal) {
                CrowdEvents::citizen(CrowdEvent::Kind::Courtship, *self, &mate, "accepted");
                // Replaces this citizen's ATTEMPT_MATE_COOPERA with REPRODUZ and its dispatcher
                // speed of 2.5 with 2, and charges it 5 energy. The mate keeps its activity and
                // pays nothing.
                reproduz();
                CrowdEvents::citizen(CrowdEvent::Kind::Mating, *self, &mate);
                if (Metabolism* m = self->metabolism.get())
                    m->connectedness += m->boostConnectednessWithEncounters;
                if (Metabolism* m = mate.metabolism.get())
                    m->connectedness += m->boostConnectednessWithEncounters;
            }
            result = 1.0f;
        } else {
            setAnimation(*self, AnimState::MATE_YESinitiative_LOSE);
            if (controllerOf(mate)) setAnimation(mate, AnimState::MATE_NOinitiative_LOSE);
            self->whatAmIDoing = What::ATTEMPT_MATE_NAOCOOPERA;
            mate.whatAmIDoing = What::ATTEMPT_MATE_NAOCOOPERA;
            setCooperative(*self, false);
            setCooperative(mate, false);
            setInteracting(*self, false);
            setInteracting(mate, false);
            if (isSocializingForReal)
                CrowdEvents::citizen(CrowdEvent::Kind::Courtship, *self, &mate, "refused");
        }
        setWalkerTarget(*self, self->transform().position());
        enableController(*self);
    }
    // Outside the check for life, so the mate registers the memory even when no courtship took
    // place, and after the flags above are set when one did.
    if (closestMate && closestMate->behavior) closestMate->behavior->registaMemoria();
    return result;
}

float Actions::reproduz() {
    track(What::REPRODUZ);
    GajoCitizen* self = owner();
    if (!self) return 0.0f;
    charge(*self, 5.0f);
    setDispatcherSpeed(*self, 2.0f);
    enableController(*self);
    return 0.0f;
}

// Works on the citizen passed in, not on the stored owner. It bypasses makeMovement(), so a zero
// position is an ordinary target, and activity, gait and dispatcher speed stay as they are.
float Actions::moveToMate(GajoCitizen& owner, const platform::Transform& objecto) {
    setWalkerTarget(owner, objecto.position());
    charge(owner, owner.priceMovement);
    return 0.01f;
}

// Lets go of the citizen and frees the animations while this object itself lives on, which is why
// the lookups test myanimations for null.
void Actions::die() {
    _owner.reset();
    myanimations.reset();
}

}  // namespace crowd
