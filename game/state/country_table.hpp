#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/state/country.hpp"

namespace game {

// The fifteen countries, tying together rooster codes, materials, ownership keys and
// opponent keys. India and Russia are irregular on purpose: India owns under "India" but is
// painted "Indian", and both opponent keys hold a space.
class CountryTable {
  public:
    static constexpr std::size_t Count = 15;

    // In table order (by code, 1 to 15).
    static const std::array<Country, Count>& rows();
    // In opponent-index order, 0 to 14: the order of every walk over the opponent keys.
    static const std::array<const Country*, Count>& byOpponentOrder();

    static const Country* byCode(std::int32_t code);
    static const Country* byOpponentIndex(std::int32_t index);
    static const Country* byOpponentKey(std::string_view key);
    static const Country* byButton(std::string_view button);
};

}  // namespace game
