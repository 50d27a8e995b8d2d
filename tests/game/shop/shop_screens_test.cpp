// What the shop's tiles and the country buttons show.
#include <gtest/gtest.h>

#include <set>

#include "game/shop/accessory_table.hpp"
#include "game/shop/country_flag.hpp"
#include "game/shop/shop_tile.hpp"
#include "game/state/country_table.hpp"

using namespace game;

// The two flags of statusText are owned, then worn. The price shows only while the item is not
// owned, and worn takes precedence over owned.
TEST(ShopTileTest, ATileSaysThePriceUntilBoughtThenOwnedOrWorn) {
    const Accessory& cap = *AccessoryTable::byKey("Cap");
    const Accessory& shirt = *AccessoryTable::byKey("Shirt");
    EXPECT_EQ(ShopTile::statusText(cap, false, false), "$500");
    EXPECT_EQ(ShopTile::statusText(shirt, false, false), "$4000");
    EXPECT_EQ(ShopTile::statusText(cap, true, false), ShopTile::OwnedText);
    EXPECT_EQ(ShopTile::statusText(cap, true, true), ShopTile::WornText);
    // Every accessory has a name of its own a player reads.
    std::set<std::string_view> labels;
    for (const Accessory& a : AccessoryTable::rows()) {
        EXPECT_FALSE(a.label.empty()) << a.key;
        labels.insert(a.label);
    }
    // The set drops repeats, so equal sizes mean that no two accessories share a label.
    EXPECT_EQ(labels.size(), AccessoryTable::rows().size());
    EXPECT_EQ(AccessoryTable::byKey("Helmetwithhairs")->label, "Plumed helmet");
}

TEST(CountryFlagTest, EveryCountryHasAFlagOfItsOwnAboutItsSquare) {
    std::set<std::vector<float>> seen;
    for (const Country& c : CountryTable::rows()) {
        const auto flag = CountryFlag::flag(c);
        ASSERT_FALSE(flag.empty()) << c.name;
        // Holds the polygons' colours in drawing order, three numbers each, and leaves out their
        // points. Two flags with the same colours in the same order would thus count as equal even
        // if their shapes differed.
        std::vector<float> print;
        for (const auto& polygon : flag) {
            // Fewer than three points enclose no area.
            EXPECT_GE(polygon.points.size(), 3u) << c.name;
            print.insert(print.end(), {polygon.color.r, polygon.color.g, polygon.color.b});
            // Drawn clipped to the square: a diagonal may reach a little past its corners.
            for (const auto& p : polygon.points) {
                // The square runs from 0 to 1 on both axes, with 0.1 allowed on each side.
                EXPECT_GE(p.x, -0.1f) << c.name;
                EXPECT_LE(p.x, 1.1f) << c.name;
                EXPECT_GE(p.y, -0.1f) << c.name;
                EXPECT_LE(p.y, 1.1f) << c.name;
            }
        }
        EXPECT_TRUE(seen.insert(print).second) << c.name << "'s flag is another's";
    }
}
