#pragma once

#include <vector>

#include "crowd/behaviour/actions.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/population/gajo_citizen.hpp"

namespace crowd::test_support {

// Trial trade and courtship that record their calls and apply a preset outcome to the
// owner's memory, as the real ones do.
class RecordingActions : public Actions {
public:
    struct Call {
        GajoCitizen* partner;
        bool forReal;
    };

    RecordingActions(GajoCitizen& owner, MemoryOfRelationships& memory)
        : Actions(owner), memory_(memory) {}

    float negoceia(GajoCitizen* prey, bool isTradingForReal) override {
        trades.push_back({prey, isTradingForReal});
        memory_.ganhoTradingOrSocializing = tradeGain;
        return tradeGain > 0.0f ? 1.0f - 1.0f / tradeGain : 0.0f;
    }
    float attemptMate(GajoCitizen* closestMate, bool isSocializingForReal) override {
        courtships.push_back({closestMate, isSocializingForReal});
        memory_.isCooperativeInteractionC = courtshipAccepted;
        return courtshipAccepted ? 1.0f : 0.0f;
    }

    float tradeGain = 0.0f;
    bool courtshipAccepted = false;
    std::vector<Call> trades;
    std::vector<Call> courtships;

private:
    MemoryOfRelationships& memory_;
};

}  // namespace crowd::test_support
