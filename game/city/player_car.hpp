#pragma once

#include "platform/core/component.hpp"

namespace game {

// The level-2 car: reaching its destination wins the level two seconds later.
class PlayerCar : public platform::Component {
  public:
    PlayerCar();
    void onTriggerEnter(platform::GameObject& other) override;
    void Success();
};

}  // namespace game
