#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class FightRooster;

// Turns the on-screen stick ("Horizontal") and the left Control key into rooster moves.
class FightRoosterInput : public platform::Component {
  public:
    platform::Ref<FightRooster> m_Character;
    bool m_Jump = false;

    void awake() override;
    void update() override;
    void fixedUpdate() override;
};

}  // namespace game
