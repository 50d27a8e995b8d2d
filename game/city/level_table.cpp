/*
 * Holds the fixed content of the city levels and hands out the row for a level number. Each row
 * gives the opening panel, the player's placement, the texts, the clock, the farm objects shown at
 * the start and what the farm button changes. The table is built once, on the first request, with
 * farm objects parsed from short plan strings. Rows are found by position, so their order must
 * follow the level numbers.
 */
#include "game/city/level_table.hpp"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr std::string_view T1 =
    "Choose the rooster of your opponent country if available and fight to earn and build your "
    "own farm";
constexpr std::string_view T2 =
    "Choose the opponent rooster from different countries and fight to earn and build your own "
    "farm";
constexpr std::string_view T3 =
    "Choose the opponent rooster from different countries and fighet to earn and build your own "
    "farm";
constexpr std::string_view Level1Objective = "Find the coins box and pickup money";
constexpr std::string_view Level1Help = "Go collect money from your friend";
constexpr std::string_view Level2Text =
    "Now you have the money buy a car and rooster from the dealer";
constexpr std::string_view Level18Text = "Go to the red indicator and your farm is now developed";

// Farm items written as in the level plan: "A3 P8 P0-2" is picture 3, piece 8 and pieces 0
// to 2.
std::vector<FarmItem> farm(std::string_view plan) {
    // Any first letter other than A counts as a piece, and an item whose number cannot be read
    // makes std::stoi throw while the table is being built.
    std::vector<FarmItem> out;
    std::size_t at = 0;
    while (at < plan.size()) {
        // The last item has no space after it: find gives npos, min cuts that to the plan's
        // length, and `at` then passes the end and stops the loop.
        const std::size_t end = std::min(plan.find(' ', at), plan.size());
        const std::string_view item = plan.substr(at, end - at);
        at = end + 1;
        if (item.size() < 2) continue;
        const bool picture = item[0] == 'A';
        const std::size_t dash = item.find('-');
        // Without a dash the count is still far past the end, so substr takes everything after the
        // letter and "P10" gives 10. In "P9-11" the dash is at 2, so one character is taken and
        // the range runs from 9 to 11.
        const int from = std::stoi(std::string(item.substr(1, dash - 1)));
        const int to =
            dash == std::string_view::npos ? from : std::stoi(std::string(item.substr(dash + 1)));
        for (int i = from; i <= to; ++i) out.push_back({picture, i});
    }
    return out;
}

constexpr BuildStep None{};
constexpr BuildStep show(std::int32_t piece) { return {-1, piece}; }
constexpr BuildStep swap(std::int32_t picture, std::int32_t piece) { return {picture, piece}; }

// Each farm list is complete in itself, not added to the row before: level 10's button shows piece
// 3, and level 11 has to list it again in "P0-3".
std::vector<LevelSpec> build() {
    using S = SpawnKind;
    constexpr bool Farm = true;
    constexpr bool Obj = false;
    // clang-format off
    return {
        {1,  Obj,  S::Random, 0, Level1Objective, 70,  Level1Help,  {},                                None},
        {2,  Obj,  S::Random, 0, Level2Text,      120, Level2Text,  {},                                None},
        {3,  Obj,  S::Random, 0, T1,              250, T2,          {},                                None},
        {4,  Farm, S::Fixed,  8, T1,              250, T2,          {},                                show(8)},
        {5,  Farm, S::Fixed,  0, T1,              250, T2,          farm("A0 P8"),                     swap(0, 0)},
        {6,  Farm, S::Fixed,  1, T1,              250, T2,          farm("A1 P8 P0"),                  swap(1, 1)},
        {7,  Farm, S::Fixed,  7, T1,              250, T2,          farm("P8 P0 P1"),                  show(9)},
        {8,  Farm, S::Fixed,  2, T1,              250, T2,          farm("A2 P8 P0 P1 P9"),            swap(2, 2)},
        {9,  Farm, S::Fixed,  7, T1,              250, T2,          farm("P8 P0 P1 P2 P9"),            show(10)},
        {10, Farm, S::Fixed,  3, T1,              250, T2,          farm("A3 P8 P0-2 P9 P10"),         swap(3, 3)},
        {11, Farm, S::None,   0, T1,              250, T2,          farm("P8 P0-3 P9 P10 P11"),        show(11)},
        {12, Farm, S::Fixed,  4, T1,              250, T2,          farm("A4 P8 P0-3 P9-11"),          swap(4, 4)},
        {13, Obj,  S::Random, 0, T1,              250, T2,          farm("P8 P0-4"),                   None},
        {14, Farm, S::Fixed,  5, T1,              250, T3,          farm("A5 P8 P0-4 P9-11"),          swap(5, 5)},
        {15, Obj,  S::Random, 0, T1,              250, T3,          farm("P8 P0-5"),                   None},
        {16, Farm, S::Random, 0, T1,              300, T3,          farm("A6 P8 P0-5 P9-11"),          swap(6, 6)},
        {17, Obj,  S::None,   0, T1,              300, T3,          farm("A7 P8 P0-6 P9-11"),          swap(7, 7)},
        {18, Farm, S::Fixed,  7, Level18Text,     300, Level18Text, farm("P8 P0-7"),                   None},
    };
    // clang-format on
}

}  // namespace

const std::vector<LevelSpec>& LevelTable::rows() {
    static const std::vector<LevelSpec> table = build();
    return table;
}

const LevelSpec& LevelTable::forLevel(std::int32_t level) {
    if (level < 1) level = 1;
    // Level 0 gets the first row and level 25 the eighteenth, so the index below stays within the
    // table.
    if (level > Count) level = Count;
    return rows()[static_cast<std::size_t>(level - 1)];
}

}  // namespace game
