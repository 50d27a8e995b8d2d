/*
 * Serves customers and keeps the stock. startInteraction remembers the customer and starts a
 * routine that waits servingTime and then calls endInteraction, which puts the keeper back in its
 * saved pose and frees the customer. While _client is set, lateUpdate draws the serving marks.
 * settle has to run before the first serving, because it saves the pose that a serving returns to.
 */
#include "crowd/locomotion/stock_keeper.hpp"

#include <algorithm>
#include <cmath>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/transform.hpp"

namespace crowd {

using platform::Vector3;
using V = AnimatorVocabulary;

namespace {

constexpr float kServingSphereRadius = 2.0f;
constexpr int kSphereSegments = 12;

}  // namespace

// Adds a new DNA component on each call and zeroes its gene array in place, so call it once, when
// the keeper stands where it belongs.
void StockKeeper::settle() {
    originalRotation = transform().rotation();
    originalPosition = transform().position();
    _dna = &addComponent<DNA>();
    std::fill(_dna->dna->begin(), _dna->dna->end(), 0);
}

// The stock is raised before the wait, by adding and not by setting: a store at 30 goes to 130.
// Nothing follows the wait.
platform::Routine StockKeeper::beginFountainOfResources() {
    for (float& store : _chemicals) store += stockFill;
    co_await platform::WaitForSeconds{100.0f};
}

// --- serving a customer -------------------------------------------------------------------

void StockKeeper::startInteraction(GajoCitizen& gajo) {
    _client = &gajo;
    transform().lookAt(gajo.transform().position());
    startRoutine(interactionAnimation());
    transform().lookAt(gajo.transform().position());
}

platform::Routine StockKeeper::interactionAnimation() {
    if (auto* a = animator.get()) {
        a->rebind();
        a->setInteger(V::numMercadeiro, 0);
    }
    co_await platform::WaitForSeconds{servingTime};
    endInteraction();
}

void StockKeeper::endInteraction() {
    if (auto* a = animator.get()) a->setInteger(V::numMercadeiro, idleAction);
    transform().setPosition(originalPosition);
    transform().setRotation(originalRotation);
    // This reads _client, so it has to come before the reference is cleared.
    releaseCustomer(_client.get());
    _client = nullptr;
}

void StockKeeper::releaseCustomer(GajoCitizen* client) {
    if (!client || !client->behavior) return;
    if (InteractionHandler* handler = client->behavior->Interacao()) handler->isInteracting = false;
}

void StockKeeper::lateUpdate() {
    if (_client) drawServing(transform().position(), _client.get());
}

void StockKeeper::drawServing(const Vector3& at, const GajoCitizen* client) {
    // Three great circles stand for the wire sphere.
    const Vector3 axes[3][2] = {{Vector3::right(), Vector3::up()},
                                {Vector3::right(), Vector3::forward()},
                                {Vector3::up(), Vector3::forward()}};
    // Each circle is 12 chords of 30 degrees. In the first plane, i = 0 runs from (2, 0) to about
    // (1.73, 1) around the centre. That makes 36 lines a call.
    for (const auto& plane : axes) {
        for (int i = 0; i < kSphereSegments; ++i) {
            const float a0 = 2.0f * platform::Mathf::PI * static_cast<float>(i) / kSphereSegments;
            const float a1 =
                2.0f * platform::Mathf::PI * static_cast<float>(i + 1) / kSphereSegments;
            const Vector3 p0 =
                at + (plane[0] * std::cos(a0) + plane[1] * std::sin(a0)) * kServingSphereRadius;
            const Vector3 p1 =
                at + (plane[0] * std::cos(a1) + plane[1] * std::sin(a1)) * kServingSphereRadius;
            platform::Debug::drawLine(p0, p1, platform::Color::cyan());
        }
    }
    if (client && client->behavior)
        platform::Debug::drawLine(at, client->transform().position(), platform::Color::yellow());
}

// --- genes and stock ----------------------------------------------------------------------------

Genome StockKeeper::dna() const { return _dna && _dna->dna ? _dna->dna : DNA::emptyGenome(); }

void StockKeeper::dna(Genome value) {
    // Before settle has added the DNA component there is nowhere to keep a genome, and the value
    // is dropped.
    if (_dna) _dna->dna = std::move(value);
}

}  // namespace crowd
