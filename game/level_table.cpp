/*
 * Holds the fixed table of the game's 18 levels and looks up a row by level number. build
 * assembles the rows once, with pieces and join putting together the longer item lists, and rows
 * keeps the result for the rest of the run. forLevel finds a row by its position alone, so the
 * rows have to stay in level order without gaps.
 */
#include "game/level_table.hpp"

namespace game {

namespace {

// The texts are views of string literals, which exist for the whole run, so rows can refer to them
// without owning a copy.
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

// A and P build the two kinds of FarmItem, which differ only in the flag; the index is passed on
// unchecked.
FarmItem A(std::int32_t i) { return {true, i}; }
FarmItem P(std::int32_t i) { return {false, i}; }

// Both ends are included: pieces(9, 11) gives P(9), P(10), P(11). A range with from above to gives
// an empty list.
std::vector<FarmItem> pieces(std::int32_t from, std::int32_t to) {
    std::vector<FarmItem> out;
    for (std::int32_t i = from; i <= to; ++i) out.push_back(P(i));
    return out;
}

// The first list is taken by value and extended, so the caller's list stays as it was and the
// order is first a, then b.
std::vector<FarmItem> join(std::vector<FarmItem> a, const std::vector<FarmItem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In rows of kind Random or None the number after the kind is 0. Under Fixed, 0 is a value like
// the others, as in row 5, so the kind has to be read before the number.
std::vector<LevelSpec> build() {
    using S = SpawnKind;
    const auto p9to11 = pieces(9, 11);
    std::vector<LevelSpec> t;
    t.push_back({1, false, S::Random, 0, Level1Objective, 70, Level1Help, {}, {}});
    t.push_back({2, false, S::Random, 0, Level2Text, 120, Level2Text, {}, {}});
    t.push_back({3, false, S::Random, 0, T1, 250, T2, {}, {}});
    // Rows 4, 7, 9 and 11 have -1 in the first place of the last pair, and their lists contain no
    // A item.
    t.push_back({4, true, S::Fixed, 8, T1, 250, T2, {}, {-1, 8}});
    // A row with A(n) in its list has n in both places of the last pair, and the row after it
    // lists P(n): A(0) here, P(0) in row 6. Changing one of these rows therefore affects its
    // neighbour.
    t.push_back({5, true, S::Fixed, 0, T1, 250, T2, std::vector<FarmItem>({A(0), P(8)}), {0, 0}});
    t.push_back(
        {6, true, S::Fixed, 1, T1, 250, T2, std::vector<FarmItem>({A(1), P(8), P(0)}), {1, 1}});
    t.push_back(
        {7, true, S::Fixed, 7, T1, 250, T2, std::vector<FarmItem>({P(8), P(0), P(1)}), {-1, 9}});
    t.push_back({8,
                 true,
                 S::Fixed,
                 2,
                 T1,
                 250,
                 T2,
                 std::vector<FarmItem>({A(2), P(8), P(0), P(1), P(9)}),
                 {2, 2}});
    t.push_back({9,
                 true,
                 S::Fixed,
                 7,
                 T1,
                 250,
                 T2,
                 std::vector<FarmItem>({P(8), P(0), P(1), P(2), P(9)}),
                 {-1, 10}});
    // The nested joins give A(3), P(8), P(0), P(1), P(2), P(9), P(10), in that order.
    t.push_back({10,
                 true,
                 S::Fixed,
                 3,
                 T1,
                 250,
                 T2,
                 join(join({A(3), P(8)}, pieces(0, 2)), {P(9), P(10)}),
                 {3, 3}});
    t.push_back({11,
                 true,
                 S::None,
                 0,
                 T1,
                 250,
                 T2,
                 join(join({P(8)}, pieces(0, 3)), {P(9), P(10), P(11)}),
                 {-1, 11}});
    t.push_back({12,
                 true,
                 S::Fixed,
                 4,
                 T1,
                 250,
                 T2,
                 join(join({A(4), P(8)}, pieces(0, 3)), p9to11),
                 {4, 4}});
    t.push_back({13, false, S::Random, 0, T1, 250, T2, join({P(8)}, pieces(0, 4)), {}});
    t.push_back({14,
                 true,
                 S::Fixed,
                 5,
                 T1,
                 250,
                 T3,
                 join(join({A(5), P(8)}, pieces(0, 4)), p9to11),
                 {5, 5}});
    t.push_back({15, false, S::Random, 0, T1, 250, T3, join({P(8)}, pieces(0, 5)), {}});
    t.push_back({16,
                 true,
                 S::Random,
                 0,
                 T1,
                 300,
                 T3,
                 join(join({A(6), P(8)}, pieces(0, 5)), p9to11),
                 {6, 6}});
    t.push_back({17,
                 false,
                 S::None,
                 0,
                 T1,
                 300,
                 T3,
                 join(join({A(7), P(8)}, pieces(0, 6)), p9to11),
                 {7, 7}});
    t.push_back(
        {18, true, S::Fixed, 7, Level18Text, 300, Level18Text, join({P(8)}, pieces(0, 7)), {}});
    return t;
}

}  // namespace

const std::vector<LevelSpec>& LevelTable::rows() {
    // Built on the first call and never changed, so references to its rows stay valid until the
    // program ends. The language makes this first construction happen once even with several
    // threads.
    static const std::vector<LevelSpec> table = build();
    return table;
}

// Numbers out of range are clamped instead of rejected: 0 gives the row of level 1, and a number
// above Count gives that of level Count. Count must not exceed the number of rows, because the
// access itself is unchecked.
const LevelSpec& LevelTable::forLevel(std::int32_t level) {
    if (level < 1) level = 1;
    if (level > Count) level = Count;
    return rows()[static_cast<std::size_t>(level - 1)];
}

}  // namespace game
