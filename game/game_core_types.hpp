#pragma once

namespace game {

// Registers the components of the game's shared core (state, adverts, level end, audio,
// cameras) under their type names, for scene files.
void registerGameCoreTypes();

// Resets the class-wide state of the game's shared core.
void resetGameCoreState();

}  // namespace game
