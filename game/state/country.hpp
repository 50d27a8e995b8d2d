#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// One row of the country table: the rooster the player can own and the rival rooster of the
// same country in the city and the arena.
struct Country {
    std::string_view name;          // e.g. "South Korea"
    std::string_view button;        // the selection screen's button for it
    std::int32_t code;              // StaticVariables::selectedRooster
    std::string_view material;      // material resource that paints the rooster
    std::string_view ownershipKey;  // stored 1 once the player owns it
    std::string_view opponentKey;   // stored state of the challenge against it
    std::int32_t opponentIndex;     // into the city's and arena's opponent-figure lists
};

}  // namespace game
