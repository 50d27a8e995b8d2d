#pragma once

namespace game {

// The screens of the game: city level, its actors, the arena, rooster selection and menus.
void registerGameScreenTypes();
void resetGameScreenState();

}  // namespace game
