#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class FightRooster;

// Turns the on-screen stick ("Horizontal"), the crouch button and the left Control key into
// rooster moves.
class FightRoosterInput : public platform::Component {
  public:
    platform::Ref<FightRooster> m_Character;
    bool m_Jump = false;
    bool m_Crouch = false;  // the crouch button was pressed since the last physics step

    FightRoosterInput();
    // The on-screen crouch button: the next physics step moves crouching.
    void Crouch() { m_Crouch = true; }

    void awake() override;
    void update() override;
    void fixedUpdate() override;
};

}  // namespace game
