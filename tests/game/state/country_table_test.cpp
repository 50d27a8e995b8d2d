/*
 * Checks that the country table's numbers and keys are unique and that its lookups by code,
 * button, opponent key and opponent index agree with the rows.
 */
#include "game/state/country_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

using game::Country;
using game::CountryTable;

TEST(CountryTableTest, HoldsFifteenCountriesWithDistinctCodesKeysAndIndices) {
    std::set<int> codes, indices;
    std::set<std::string> ownership, opponents;
    for (const Country& c : CountryTable::rows()) {
        codes.insert(c.code);
        indices.insert(c.opponentIndex);
        ownership.insert(std::string(c.ownershipKey));
        opponents.insert(std::string(c.opponentKey));
    }
    // Sets drop repeats, so 15 distinct whole numbers from 1 to 15 mean that no code is missing.
    // The same reasoning gives 0 to 14 for the indices.
    EXPECT_EQ(codes.size(), 15u);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 15);
    EXPECT_EQ(indices.size(), 15u);
    EXPECT_EQ(*indices.begin(), 0);
    EXPECT_EQ(*indices.rbegin(), 14);
    EXPECT_EQ(ownership.size(), 15u);
    EXPECT_EQ(opponents.size(), 15u);
}

TEST(CountryTableTest, KeepsTheIrregularRowsAsStored) {
    // This row shows why no key may be built from another: the button says "Indian", the ownership
    // key "India", and the opponent key has a space.
    const Country* india = CountryTable::byCode(2);
    ASSERT_NE(india, nullptr);
    EXPECT_EQ(india->button, "Indian");
    EXPECT_EQ(india->material, "Indian");
    EXPECT_EQ(india->ownershipKey, "India");
    EXPECT_EQ(india->opponentKey, "India Rooster");
    EXPECT_EQ(india->opponentIndex, 3);
    const Country* russia = CountryTable::byButton("Russian");
    ASSERT_NE(russia, nullptr);
    EXPECT_EQ(russia->code, 15);
    EXPECT_EQ(russia->opponentKey, "Russian Rooster");
    EXPECT_EQ(russia->opponentIndex, 4);
    EXPECT_EQ(CountryTable::byOpponentKey("SouthKoreaRooster")->code, 11);
    // Codes start at 1 and opponent indices at 0, so 0 and 16 are the first codes outside, and 15
    // the first index. All give null.
    EXPECT_EQ(CountryTable::byCode(0), nullptr);
    EXPECT_EQ(CountryTable::byCode(16), nullptr);
    EXPECT_EQ(CountryTable::byOpponentIndex(15), nullptr);
}

TEST(CountryTableTest, OpponentOrderFollowsTheOpponentIndex) {
    const char* expected[] = {
        "PakRooster",   "AusRooster",    "UAERooster",   "India Rooster", "Russian Rooster",
        "UKRooster",    "USARooster",    "ChinaRooster", "BrazilRooster", "GermanyRooster",
        "EgyptRooster", "FranceRooster", "IranRooster",  "ItalyRooster",  "SouthKoreaRooster"};
    const auto& order = CountryTable::byOpponentOrder();
    // A new country needs its name added above, or this would read past the list.
    for (std::size_t i = 0; i < CountryTable::Count; ++i) {
        EXPECT_EQ(order[i]->opponentKey, expected[i]) << i;
        EXPECT_EQ(order[i]->opponentIndex, static_cast<int>(i));
        // Compares pointers: both ways must lead to the same row.
        EXPECT_EQ(CountryTable::byOpponentIndex(static_cast<int>(i)), order[i]);
    }
}
