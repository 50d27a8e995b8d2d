#pragma once

#include <cstdint>
#include <string>

namespace crowd {

class BehaviorAI;
class InteractionHandler;

// Appraises, every tick, how the last action went: motivation and urgency plus the bonus
// carried over from the previous tick.
class Rewards {
public:
    explicit Rewards(BehaviorAI& parent);

    float calculatesAppraisal();
    // Sets the bonus the next appraisal adds.
    void determinesBonusReward(std::int32_t lastActionPerformed, float valueReturned);
    float mot();
    float urg();
    void die();

    float _mot = 0.0f;
    float _urg = 0.0f;
    float _dom = 0.0f;
    float mWeight = 0.25f;
    float uWeight = 0.25f;
    float dWeight = 0.25f;
    std::string debugString;
    // The owning engine and its link handler; both outlive the rewards they own.
    BehaviorAI* _parent = nullptr;
    float rTotal = 0.0f;
    InteractionHandler* _interaction = nullptr;
};

}  // namespace crowd
