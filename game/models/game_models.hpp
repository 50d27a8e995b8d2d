#pragma once

namespace game {

// Names the game's models made in code in the ModelLibrary: the rooster and its
// accessories, the car, the money box, dollars and coins.
void registerGameModels();

}  // namespace game
