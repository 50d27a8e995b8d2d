#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class Counter;

// A rotating coin pickup of the city: the player touching it earns a few coins.
class PowerUpRotation : public platform::Component {
  public:
    static constexpr std::int32_t Coins = 20;
    platform::Ref<Counter> _count;  // the counter on "EarningText"

    void start() override;
    void onTriggerEnter(platform::GameObject& other) override;
};

}  // namespace game
