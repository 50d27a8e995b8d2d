/*
 * Collects input in two stages: update() catches presses each frame, and fixedUpdate() uses them
 * up at the physics step, turning the rooster and calling Move(). A missing or beaten rooster gets
 * no input.
 */
#include "game/arena/fight_rooster_input.hpp"

#include "game/arena/fight_rooster.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"

namespace game {

FightRoosterInput::FightRoosterInput() { registerOperation("Crouch", [this] { Crouch(); }); }

void FightRoosterInput::awake() { m_Character = getComponent<FightRooster>(); }

void FightRoosterInput::update() {
    // A button-down lasts a single frame, and physics steps need not fall in that frame, so the
    // press is latched until a step clears it.
    if (!m_Jump) m_Jump = platform::Input::getButtonDown("Jump");
}

void FightRoosterInput::fixedUpdate() {
    if (!m_Character || m_Character->health() <= 0.0f) return;
    const bool crouch = platform::Input::getKey(platform::KeyCode::LeftControl) || m_Crouch;
    // Cleared after being read, so one press of the crouch button covers one step, while the
    // Control key works for as long as it is held.
    m_Crouch = false;
    const float h = platform::Input::getAxis("Horizontal");
    // Values from 0 up to 0.1 leave the rotation alone, so a released stick keeps the last facing.
    // Move() still receives the small value.
    if (h >= 0.1f)
        transform().setRotation(platform::Quaternion::euler(0.0f, 90.0f, 0.0f));
    else if (h < 0.0f)
        transform().setRotation(platform::Quaternion::euler(0.0f, 270.0f, 0.0f));
    m_Character->Move(h, crouch, false);
    m_Jump = false;
}

}  // namespace game
