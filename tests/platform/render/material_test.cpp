/*
 * Loads materials by name and checks both the shipped country set and small files written for the
 * purpose. The country tests read the assets as they are. The others point the assets root at a
 * temporary directory first, then check what a damaged or partly wrong file yields and which
 * message is logged.
 */
#include "platform/render/material.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class MaterialTest : public testing_support::WorldTest {};

const char* kCountries[] = {"Pakistan",   "Indian", "USA",    "UAE",     "UK",
                            "Australia",  "China",  "Brazil", "Germany", "Iran",
                            "SouthKorea", "Egypt",  "France", "Italy",   "Russian"};

}  // namespace

TEST_F(MaterialTest, EveryCountryHasAMaterialOfItsOwnColour) {
    // A set drops duplicates, so its size matches the number of countries only if no two share the
    // same red, green and blue.
    std::set<std::tuple<float, float, float>> colours;
    for (const char* country : kCountries) {
        auto material = Material::load(country);
        ASSERT_NE(material, nullptr) << country;
        EXPECT_EQ(material->name(), country);
        colours.insert({material->color().r, material->color().g, material->color().b});
    }
    EXPECT_EQ(colours.size(), std::size(kCountries));
    // Nothing logged means that every country's file was found and read without complaint.
    EXPECT_TRUE(Debug::captured().empty());
    // Loaded once, then shared.
    EXPECT_EQ(Material::load("Pakistan"), Material::load("Pakistan"));
}

TEST_F(MaterialTest, AMissingMaterialIsAWarningAndABadFileAnError) {
    EXPECT_EQ(Material::load("India"), nullptr);  // the ownership key, not the material
    EXPECT_TRUE(Debug::contains("Material \"India\" not found in Materials"));

    testing_support::TempDir dir;
    // Must come before the loads below, since names are looked up under Materials in this root.
    Resources::setAssetsRoot(dir.path());
    dir.write("Materials/Broken.json", "{\n  \"color\": [1, 0, 0,\n}");
    dir.write("Materials/Odd.json", R"({"color": "red", "texture": "Roosters/Feathers"})");
    EXPECT_EQ(Material::load("Broken"), nullptr);
    const std::string broken = (dir.path() / "Materials/Broken.json").string();
    bool reported = false;
    // Only the start of the line is compared; whatever detail follows the position and "not valid
    // JSON" may vary.
    for (const auto& line : Debug::capturedTexts(LogLevel::Error))
        reported = reported || line.rfind(broken + ":3: not valid JSON", 0) == 0;
    EXPECT_TRUE(reported);
    auto odd = Material::load("Odd");
    ASSERT_NE(odd, nullptr);
    // One bad value does not reject the file: the colour falls back to white and the texture is
    // still read.
    EXPECT_EQ(odd->color(), Color::white());
    EXPECT_EQ(odd->texture(), "Roosters/Feathers");
    EXPECT_TRUE(Debug::contains((dir.path() / "Materials/Odd.json").string() +
                                ": \"color\" must be [r, g, b] or [r, g, b, a]: \"red\""));
}

TEST_F(MaterialTest, APaletteGivesThePaintedColoursAndABadOneIsReported) {
    testing_support::TempDir dir;
    Resources::setAssetsRoot(dir.path());
    dir.write("Materials/Flag.json", R"({"color": [0, 0.4, 0.2], "palette": [[0, 0.4, 0.2], [1, 1, 1]]})");
    dir.write("Materials/Plain.json", R"({"color": [0.5, 0.5, 0.5], "palette": 3})");
    auto flag = Material::load("Flag");
    ASSERT_NE(flag, nullptr);
    // Paint slots count from 1, so slot 2 is the second palette entry, [1, 1, 1].
    EXPECT_EQ(flag->paint(2), Color::white());
    // A slot the palette does not fill takes the material's colour.
    EXPECT_EQ(flag->paint(3), flag->color());
    auto plain = Material::load("Plain");
    ASSERT_NE(plain, nullptr);
    // A palette of the wrong type counts as none, which sends every slot checked here to the
    // material's colour.
    EXPECT_TRUE(plain->palette().empty());
    EXPECT_EQ(plain->paint(1), plain->color());
    EXPECT_TRUE(Debug::contains((dir.path() / "Materials/Plain.json").string() +
                                ": \"palette\" must be a list of colours: 3"));
}

TEST_F(MaterialTest, EveryCountryPaintsItsRoosterInThreeColours) {
    for (const char* country : kCountries) {
        auto material = Material::load(country);
        ASSERT_NE(material, nullptr) << country;
        EXPECT_EQ(material->palette().size(), 3u) << country;
        // Slot 1 is the main colour, so its red must match that of the material itself.
        EXPECT_EQ(material->paint(1).r, material->color().r) << country;
    }
}
