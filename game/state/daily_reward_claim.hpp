#pragma once

#include <cstdint>

#include "platform/core/component.hpp"

namespace game {

// Keeps the running total of claimed daily rewards ("MY_REWARD_KEY") for the daily-reward
// component on the same object, flushing the store after each claim.
class DailyRewardClaim : public platform::Component {
  public:
    void awake() override;
    static void claimed(std::int32_t amount);
};

}  // namespace game
