/*
 * Gathers the program's state resets and component registrations into two calls, each running the
 * platform's part before the game's own.
 */
#include "game/class_wide.hpp"

#include "game/game_core_types.hpp"
#include "game/models/game_models.hpp"
#include "game/game_screen_types.hpp"
#include "platform/class_wide.hpp"

namespace game {

void resetClassWideState() {
    platform::resetClassWideState();
    resetGameCoreState();
    resetGameScreenState();
}

void registerComponentTypes() {
    platform::registerComponentTypes();
    registerGameCoreTypes();
    registerGameScreenTypes();
    registerGameModels();
}

}  // namespace game
