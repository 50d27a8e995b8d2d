/*
 * Turns the engine's current situation into one reward number per appraisal. calculatesAppraisal
 * weighs motivation from mot and urgency from urg, both chosen by the type of interaction in the
 * relationship memory, and adds a bonus kept in the engine's sucessoAccaoAnterior.
 * determinesBonusReward writes that bonus and the next appraisal consumes it.
 */
#include "crowd/behaviour/rewards.hpp"

#include <algorithm>
#include <cmath>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/mathf.hpp"

namespace crowd {

namespace {

using Type = MemoryOfRelationships::TypeRelationship;

constexpr float kTradeScale = 0.85f;
constexpr float kUrgencyBase = 0.25f;

Metabolism* metabolismOf(const BehaviorAI& engine) {
    GajoCitizen* owner = engine.owner();
    return owner ? owner->metabolism.get() : nullptr;
}

}  // namespace

Rewards::Rewards(BehaviorAI& parent) : _parent(&parent), _interaction(parent.Interacao()) {}

float Rewards::calculatesAppraisal() {
    _mot = mot();
    _urg = urg();
    // Motivation 0.8 and urgency 0.4 with the default weights give 0.2 + 0.1 = 0.3; a bonus of 0.5
    // raises the total to 0.8. The bonus is added after the clamps in mot and urg, so the total is
    // not limited to 1.
    rTotal = _mot * mWeight + _urg * uWeight;
    if (_parent) {
        rTotal += _parent->sucessoAccaoAnterior;
        // Cleared so that one bonus counts in one appraisal only.
        _parent->sucessoAccaoAnterior = 0.0f;
    }
    return rTotal;
}

void Rewards::determinesBonusReward(std::int32_t lastActionPerformed, float valueReturned) {
    if (!_parent) return;
    const std::int32_t a = lastActionPerformed;
    _parent->sucessoAccaoAnterior = 0.0f;
    // Near the matching partner the value is stored whatever its sign; otherwise it must be
    // positive. A value of -0.2 after action 3 is kept when prey is near, but after action 5 it
    // leaves the bonus at 0.
    if ((a == 2 || a == 3) && _parent->bPertoPrey)
        _parent->sucessoAccaoAnterior = valueReturned;
    else if ((_parent->bPertoMate && (a == 1 || a == 3)) || valueReturned > 0.0f)
        _parent->sucessoAccaoAnterior = valueReturned;
}

float Rewards::mot() {
    InteractionHandler* handler = _parent ? _parent->Interacao() : nullptr;
    if (!handler) return 0.0f;
    MemoryOfRelationships& memory = handler->Memoria;
    GajoCitizen* partner = handler->interactingPartner();
    // An encounter in a link that has not been priced yet is priced first, by trial.
    const bool unpriced = memory.ganhoTradingOrSocializing == 0.0f && handler->isInteracting &&
                          partner && _parent->actions;

    float m = 0.0f;
    switch (memory.typeOfInteraction) {
        case Type::TRADE: {
            if (unpriced) _parent->actions->negoceia(partner, false);
            // Read after the trial above, so that a gain it records is used at once.
            const float gain = memory.ganhoTradingOrSocializing;
            // A gain of 4 gives (1 - 0.25) * 0.85 = 0.6375 and a gain of 1 gives 0. The test for 0
            // avoids dividing by it.
            m = gain != 0.0f ? (1.0f - 1.0f / gain) * kTradeScale : 0.0f;
            break;
        }
        case Type::SOCIAL: {
            if (unpriced) _parent->actions->attemptMate(partner, false);
            const Metabolism* metabolism = metabolismOf(*_parent);
            if (!metabolism) break;
            // Floored because std::pow(0, negative) is infinite. With a positive threshold the
            // result below is a switch: a cooperative interaction gives 1 as soon as c is above 0.
            const float c = std::max(metabolism->connectedness, 0.0f);
            const float coop = memory.isCooperativeInteractionC ? 1.0f : 0.0f;
            // std::pow gives 0^0 = 1: no motivation while connectedness is empty.
            m = coop *
                (1.0f - std::pow(0.0f, c / metabolism->connectednessLevelForSuccessThreshold));
            break;
        }
        // The nearer the target, the stronger the motivation: distance 4 gives 0.25, and distances
        // from 0 to 1 give 1 after the clamp.
        case Type::VOID:
            // A distance of 0 gives infinity, which the clamp turns into 1.
            m = 1.0f / _parent->distanciaObjectivo;
            break;
        default:
            m = 0.0f;
            break;
    }
    return platform::Mathf::clamp(m, 0.0f, 1.0f);
}

float Rewards::urg() {
    InteractionHandler* handler = _parent ? _parent->Interacao() : nullptr;
    const Metabolism* metabolism = _parent ? metabolismOf(*_parent) : nullptr;
    if (!handler || !metabolism) return 0.0f;
    // Floored so that, with positive thresholds, the exponents below never become negative.
    const float e = std::max(metabolism->energy, 0.0f);
    const float c = std::max(metabolism->connectedness, 0.0f);
    const float te = metabolism->gajoFomeEnergyThereshold;
    const float tc = metabolism->connectednessLevelForSuccessThreshold;

    float u = 0.0f;
    switch (handler->Memoria.typeOfInteraction) {
        case Type::TRADE:
            // Urgency falls as energy rises: it is 1 up to half the threshold, 0.5 at the
            // threshold and 0.125 at twice the threshold.
            u = 2.0f * std::pow(kUrgencyBase, e / te);
            break;
        case Type::SOCIAL:
            u = 2.0f * std::pow(kUrgencyBase, c / tc);
            break;
        case Type::VOID:
            // Both needs add up: each at its threshold gives 0.25 + 0.25 = 0.5, and both empty
            // give 2, clamped to 1.
            u = std::pow(kUrgencyBase, c / tc) + std::pow(kUrgencyBase, e / te);
            break;
        default:
            u = 0.0f;
            break;
    }
    return platform::Mathf::clamp(u, 0.0f, 1.0f);
}

// With the parent gone, mot, urg and the appraisal return 0 and determinesBonusReward does
// nothing.
void Rewards::die() {
    _parent = nullptr;
    _interaction = nullptr;
}

}  // namespace crowd
