/*
 * Holds the fixed country rows and answers lookups by code, button, opponent key or opponent
 * index. Lookups return pointers into one static table, so they stay valid for the whole run, and
 * null means no match. The opponent-order view is derived from the same rows and holds pointers,
 * not copies.
 */
#include "game/state/country_table.hpp"

#include <algorithm>

namespace game {

const std::array<Country, CountryTable::Count>& CountryTable::rows() {
    // The last column is the opponent index, which differs from the row order: India is code 2 but
    // index 3. The indexes must cover 0 to 14 with no repeats.
    static constexpr std::array<Country, Count> table{{
        {"Pakistan", "Pakistan", 1, "Pakistan", "Pakistan", "PakRooster", 0},
        {"India", "Indian", 2, "Indian", "India", "India Rooster", 3},
        {"USA", "USA", 3, "USA", "USA", "USARooster", 6},
        {"UAE", "UAE", 4, "UAE", "UAE", "UAERooster", 2},
        {"UK", "UK", 5, "UK", "UK", "UKRooster", 5},
        {"Australia", "Australia", 6, "Australia", "Australia", "AusRooster", 1},
        {"China", "China", 7, "China", "China", "ChinaRooster", 7},
        {"Brazil", "Brazil", 8, "Brazil", "Brazil", "BrazilRooster", 8},
        {"Germany", "Germany", 9, "Germany", "Germany", "GermanyRooster", 9},
        {"Iran", "Iran", 10, "Iran", "Iran", "IranRooster", 12},
        {"South Korea", "SouthKorea", 11, "SouthKorea", "SouthKorea", "SouthKoreaRooster", 14},
        {"Egypt", "Egypt", 12, "Egypt", "Egypt", "EgyptRooster", 10},
        {"France", "France", 13, "France", "France", "FranceRooster", 11},
        {"Italy", "Italy", 14, "Italy", "Italy", "ItalyRooster", 13},
        {"Russia", "Russian", 15, "Russian", "Russian", "Russian Rooster", 4},
    }};
    return table;
}

const std::array<const Country*, CountryTable::Count>& CountryTable::byOpponentOrder() {
    // Built once, on the first call, by placing each row in the slot of its own index: Pakistan
    // goes to 0, Australia to 1, UAE to 2. A repeated index would leave another slot null, which
    // the walks in OpponentKey dereference, and an index above 14 would write past the array.
    static const std::array<const Country*, Count> order = [] {
        std::array<const Country*, Count> out{};
        for (const Country& c : rows()) out[static_cast<std::size_t>(c.opponentIndex)] = &c;
        return out;
    }();
    return order;
}

const Country* CountryTable::byCode(std::int32_t code) {
    const auto& t = rows();
    auto it = std::find_if(t.begin(), t.end(), [code](const Country& c) { return c.code == code; });
    return it == t.end() ? nullptr : &*it;
}

const Country* CountryTable::byOpponentIndex(std::int32_t index) {
    // Checked while still signed, since a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= static_cast<std::int32_t>(Count)) return nullptr;
    return byOpponentOrder()[static_cast<std::size_t>(index)];
}

const Country* CountryTable::byOpponentKey(std::string_view key) {
    const auto& t = rows();
    auto it =
        std::find_if(t.begin(), t.end(), [key](const Country& c) { return c.opponentKey == key; });
    return it == t.end() ? nullptr : &*it;
}

// Matches the button column, not the name: "Indian" finds India, while "India" finds nothing.
const Country* CountryTable::byButton(std::string_view button) {
    const auto& t = rows();
    auto it =
        std::find_if(t.begin(), t.end(), [button](const Country& c) { return c.button == button; });
    return it == t.end() ? nullptr : &*it;
}

}  // namespace game
