#pragma once

#include <cstdint>

namespace game {

// The game's one in-memory record, alive for the whole run and untouched by scene changes;
// scenes hand the level, the chosen rooster and a few flags to each other through it.
class StaticVariables {
  public:
    static inline std::int32_t LevelCounter = 1;     // level being played, 1 to 18
    static inline std::int32_t selectedRooster = 0;  // country code of the player's rooster
    static inline std::int32_t soldierscount = 0;    // rooster-selection guide: 0, 1 or 2
    static inline bool enemy1attack = false;  // the enemy rooster was hit and has not reacted
    static inline bool soundsEnabled = true;
    static inline std::int32_t selectedBus = 0;  // figure shown on the level-selection screen
    // The last level was lost in the arena rather than by the city's clock; the level-end
    // screen's heading tells the two apart.
    static inline bool lostInArena = false;

    // Clears the hand-over flags; the level, the chosen rooster and the sound switch stay.
    static void reset();

    // Back to the values of a fresh application start.
    static void resetClassWide();
};

}  // namespace game
