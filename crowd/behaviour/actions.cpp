#include "crowd/behaviour/actions.hpp"

#include <array>
#include <cmath>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/interaction_animations.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/metabolism.hpp"

namespace crowd {

Actions::Actions(GajoCitizen& owner) : _owner(owner) {}

// Out of line: the animation selector is only declared in the header.
Actions::~Actions() = default;

float Actions::negoceia(GajoCitizen* prey, bool isTradingForReal) {
    GajoCitizen* self = owner();
    if (prey == nullptr || self == nullptr || !self->metabolism || !prey->metabolism) return 0.0f;
    std::array<float, 3>& c = self->metabolism->chemicals;
    std::array<float, 3>& p = prey->metabolism->chemicals;
    const float tc = 0.25f * self->metabolism->gajoFomeEnergyThereshold;
    const float tp = 0.25f * prey->metabolism->gajoFomeEnergyThereshold;

    std::array<PotencialNegocio, 3> deals{};
    std::size_t b = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (c[i] != -1.0f && p[i] != -1.0f && c[i] > tc && p[i] < 1000.0f) {
            deals[b] = {static_cast<float>(i), c[i] - tc, -1.0f, 0.0f};
            ++b;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (c[i] != -1.0f && p[i] != -1.0f && p[i] > tp && c[i] < 1000.0f) {
            for (PotencialNegocio& deal : deals) {
                if (deal.index_J == -1.0f) {
                    deal.index_J = static_cast<float>(i);
                    deal.quantidade_J = p[i] - tp;
                }
            }
        }
    }

    float sum = 0.0f;
    for (const PotencialNegocio& deal : deals) {
        if (deal.index_I == -1.0f || deal.index_J == -1.0f) break;
        const float amount = std::trunc(std::min(deal.quantidade_I, deal.quantidade_J));
        if (isTradingForReal) {
            const auto given = static_cast<std::size_t>(deal.index_I);
            const auto received = static_cast<std::size_t>(deal.index_J);
            c[received] += amount;
            p[given] += amount;
            c[given] -= amount;
            p[received] -= amount;
        }
        sum += amount;
    }

    if (self->behavior && self->behavior->Interacao())
        self->behavior->Interacao()->Memoria.ganhoTradingOrSocializing = sum;
    if (prey->behavior && prey->behavior->Interacao())
        prey->behavior->Interacao()->Memoria.ganhoTradingOrSocializing = sum;
    return sum > 0.0f ? 1.0f - 1.0f / sum : 0.0f;
}

float Actions::attemptMate(GajoCitizen* closestMate, bool isSocializingForReal) {
    GajoCitizen* self = owner();
    if (closestMate == nullptr || self == nullptr) return 0.0f;
    if (self->iEstado != GajoCitizen::GajoState::VIVO ||
        closestMate->iEstado != GajoCitizen::GajoState::VIVO || !closestMate->metabolism)
        return 0.0f;
    const bool accepted = closestMate->metabolism->connectedness <
                          2.0f * closestMate->metabolism->connectednessLevelForSuccessThreshold;
    for (GajoCitizen* side : {self, closestMate}) {
        if (side->behavior && side->behavior->Interacao()) {
            side->behavior->Interacao()->Memoria.isCooperativeInteractionC = accepted;
            side->behavior->Interacao()->isInteracting = accepted;
        }
    }
    if (accepted && isSocializingForReal) {
        if (self->metabolism)
            self->metabolism->connectedness += self->metabolism->boostConnectednessWithEncounters;
        closestMate->metabolism->connectedness +=
            closestMate->metabolism->boostConnectednessWithEncounters;
    }
    return accepted ? 1.0f : 0.0f;
}

}  // namespace crowd
