/*
 * Restores the shared in-memory state, either the hand-over flags or everything; resetClassWide
 * must repeat the header's initial values.
 */
#include "game/state/static_variables.hpp"

namespace game {

void StaticVariables::reset() {
    soldierscount = 0;
    enemy1attack = false;
    lostInArena = false;
}

void StaticVariables::resetClassWide() {
    LevelCounter = 1;
    selectedRooster = 0;
    soldierscount = 0;
    enemy1attack = false;
    soundsEnabled = true;
    selectedBus = 0;
    lostInArena = false;
}

}  // namespace game
