/*
 * Drives a worker round a loop of four states using its walker and its animator. init sends a
 * walking worker to its base and installs its clips; after that, update measures distances and
 * starts a routine when the worker is near enough: production at the base, the transaction at the
 * delivery point. Each routine waits out its cycle time and then sets the next state. So update
 * ends BASE and ENTREGA, while PRODUCAO and TRANSACIONA last until their routine moves on.
 */
#include "crowd/locomotion/gajo_worker.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "crowd/events/crowd_events.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_override_controller.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/transform.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {

using platform::Vector3;
using V = AnimatorVocabulary;

namespace {

constexpr int kFirstResourceGene = 10;

Vector3 positionOf(const platform::Ref<platform::GameObject>& object) {
    return object->transform().position();
}

}  // namespace

// --- set-up ---------------------------------------------------------------------------------

void GajoWorker::init() {
    initializeGajo();
    if (isWalkingAgent && basePositionTr) {
        crowd::Navigation* nav = navigation();
        platform::NavMeshAgent* agent = nav ? nav->agent() : nullptr;
        // An agent that is off the navigation mesh gets no first destination; the worker can still
        // begin producing if it already stands within baseReach.
        if (agent && agent->isOnNavMesh()) {
            goTo(positionOf(basePositionTr));
            nav->startWalking();
        }
    }
    animator = anim.get();
    applyControllers();
    // Starts in BASE even when the worker already stands there, because production begins only
    // through the distance test in update.
    state = estado::BASE;
    setAnimationState(1);
    if (auto* a = animator.get()) a->setInteger(V::numMercadeiro, classe_animacao);
    settle();
    // Set last: update returns at once until then, so no cycle can start on a half-prepared
    // worker.
    isReady = true;
}

// The workers' controller replaces the citizens' one, with this worker's own clips in its
// class's slot and, for a two-state worker, in the transaction slot.
void GajoWorker::applyControllers() {
    platform::Animator* a = animator.get();
    if (a)
        a->setRuntimeAnimatorController(platform::Resources::load<platform::AnimatorController>(
            std::string(V::mercadeiroController)));
    // Reading the controller back covers a missing animator as well as one left without a
    // controller; the override below needs a controller to wrap.
    if (!a || !a->runtimeAnimatorController()) {
        platform::Debug::logError(
            "Please do not delete Mercadeiro controller from Resources/Characters folder!");
        return;
    }
    auto swapped =
        std::make_shared<platform::AnimatorOverrideController>(a->runtimeAnimatorController());
    // The slot name comes from the class number: classe_animacao 3 puts the production clip in
    // "state3".
    swapped->set("state" + std::to_string(classe_animacao), animationProduction);
    if (type == Profession::ProfessionType::Two_States)
        swapped->set("state9", animationTransaction);
    a->setRuntimeAnimatorController(swapped);
    a->update(0.0f);
}

void GajoWorker::start() {
    // A worker without a genome skips the gene writing but still starts its fountain.
    if (_dna && _dna->dna) writeResourceGenes(typeOfResourceProduced, *_dna->dna);
    startRoutine(beginFountainOfResources());
}

// --- the production cycle ---------------------------------------------------------------------

void GajoWorker::update() {
    if (!isReady) return;
    const Vector3 here = transform().position();
    switch (state) {
        case estado::ENTREGA:
            if (!entregaPositionTr) {
                // The delivery point is gone: back to producing at the base.
                state = estado::BASE;
                walkBackToBase();
                break;
            }
            // The destination is renewed on every update, so a delivery point that moves is
            // followed.
            goTo(positionOf(entregaPositionTr));
            if (Vector3::distance(positionOf(entregaPositionTr), here) < deliveryReach) {
                // The state changes before the routine starts, so the next update falls into the
                // idle case and doesn't start a second transaction.
                state = estado::TRANSACIONA;
                CrowdEvents::worker(CrowdEvent::Kind::Delivery, *this, nullptr);
                startRoutine(cycleTransaction());
            }
            break;
        case estado::BASE:
            if (basePositionTr && Vector3::distance(positionOf(basePositionTr), here) < baseReach) {
                state = estado::PRODUCAO;
                startRoutine(cycleProduction());
            }
            break;
        case estado::PRODUCAO:
        case estado::TRANSACIONA:
            break;
    }
}

// The part before the wait shows the work; the rest runs timeCycleProduction seconds later and
// picks the next state. A worker that doesn't deliver returns to BASE, and if it is still within
// baseReach the next update starts another cycle.
platform::Routine GajoWorker::cycleProduction() {
    setAnimationState(1);
    if (auto* a = animator.get()) {
        a->setInteger(V::numMercadeiro, classe_animacao);
        a->play(std::to_string(classe_animacao));
    }
    co_await platform::WaitForSeconds{timeCycleProduction};
    CrowdEvents::worker(CrowdEvent::Kind::Production, *this, nullptr);
    if (delivers()) {
        state = estado::ENTREGA;
        setAnimationState(2);
    } else {
        state = estado::BASE;
        setAnimationState(0);
    }
    if (isWalkingAgent && entregaPositionTr) {
        goTo(positionOf(entregaPositionTr) + scatter(freedomEntregaPosition));
        if (auto* nav = navigation()) nav->startWalking();
    }
}

// Stands still for the transaction, then goes back to BASE before walking; the next production
// waits until update finds the worker within baseReach.
platform::Routine GajoWorker::cycleTransaction() {
    if (auto* nav = navigation()) nav->stopMoving();
    if (auto* a = animator.get()) a->play(V::transaction);
    co_await platform::WaitForSeconds{timeCycleTransaction};
    state = estado::BASE;
    walkBackToBase();
}

// Does nothing for a worker that doesn't walk or has no base. The caller has already set BASE, so
// the distance test alone decides when it produces again.
void GajoWorker::walkBackToBase() {
    if (!isWalkingAgent || !basePositionTr) return;
    goTo(positionOf(basePositionTr) + scatter(freedomBasePosition));
    if (auto* nav = navigation()) nav->startWalking();
}

bool GajoWorker::delivers() const {
    return type == Profession::ProfessionType::Two_States && entregaPositionTr;
}

// --- genes and helpers ----------------------------------------------------------------

void GajoWorker::writeResourceGenes(TipoResources type, std::vector<int>& genes) {
    // Genes 10, 11 and 12 must exist, so a genome of fewer than 13 entries is left untouched.
    if (genes.size() < static_cast<std::size_t>(kFirstResourceGene + 3)) return;
    // h has no bit pattern of its own: it carries nothing, like a.
    const int bits = type == TipoResources::h ? 0 : static_cast<int>(type);
    // Type f is 5, binary 101, so genes 10 to 12 become 1, 0, 1.
    genes[kFirstResourceGene] = (bits >> 2) & 1;
    genes[kFirstResourceGene + 1] = (bits >> 1) & 1;
    genes[kFirstResourceGene + 2] = bits & 1;
}

Vector3 GajoWorker::scatter(float freedom) {
    // Returning before the draw means a worker without freedom uses up no random number.
    if (freedom == 0.0f) return Vector3::zero();
    const platform::Vector2 uv = platform::Random::insideUnitCircle();
    return {uv.x * freedom, uv.y * freedom, 0.0f};
}

crowd::Navigation* GajoWorker::navigation() const {
    WalkerAI* w = walker.get();
    return w ? w->Navigation() : nullptr;
}

// The destination goes through the walker, not straight to the agent; without a walker the request
// is dropped.
void GajoWorker::goTo(const Vector3& destination) {
    if (WalkerAI* w = walker.get()) w->target(destination);
}

void GajoWorker::setAnimationState(int value) {
    if (auto* a = animator.get()) a->setInteger(V::animationState, value);
}

}  // namespace crowd
