// The report's pictures: what the charts and the map show and how they tell things apart.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "apps/folkvale/activity.hpp"
#include "apps/folkvale/chart_plotter.hpp"
#include "apps/folkvale/population_sample.hpp"
#include "apps/folkvale/text_file.hpp"
#include "apps/folkvale/town_map_plotter.hpp"
#include "support/world_test.hpp"

namespace {

namespace fs = std::filesystem;
using folkvale::TownView;

// The SVG's text with its character references (PLplot writes every letter as one) read.
std::string svgText(const fs::path& file) {
    // A file that cannot be read becomes an empty text, so the searches in it fail instead of the
    // helper.
    std::string error;
    const std::string svg = folkvale::TextFile::read(file, error).value_or("");
    std::string out;
    for (std::size_t i = 0; i < svg.size(); ++i) {
        if (svg.compare(i, 3, "&#x") == 0) {
            const std::size_t end = svg.find(';', i);
            // For "&#x41;" the digits start three characters after the ampersand and stop before
            // the semicolon: "41" is 65, the letter A. Setting i to the semicolon lets the loop's
            // own step move past it.
            out += static_cast<char>(std::stoi(svg.substr(i + 3, end - i - 3), nullptr, 16));
            i = end;
        } else {
            out += svg[i];
        }
    }
    return out;
}

// Colours as readers with the two common red-green deficiencies see them (Viénot, Brettel
// and Mollon 1999), in linear RGB.
std::array<double, 3> asSeen(const std::array<unsigned char, 3>& c, bool protan) {
    // Undoes the sRGB curve, because the matrices below hold for linear light. A value of 10 is
    // 0.0392 and takes the straight part, giving 0.00304; 11 is 0.0431 and takes the power.
    auto linear = [](unsigned char v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c[0]), g = linear(c[1]), b = linear(c[2]);
    // Red and green fall together into one value. The two weights of each row add up to 1 and
    // those in the blue row cancel out, so a grey stays the same grey. Pure red seen by a protan
    // reader becomes about (0.112, 0.112, 0.004), nearly black.
    const double rg = protan ? 0.11238 * r + 0.88762 * g : 0.29275 * r + 0.70725 * g;
    const double blue = protan ? 0.00401 * r - 0.00401 * g + b : -0.02234 * r + 0.02234 * g + b;
    return {rg, rg, blue};
}

TEST(ReportPicturesTest, EveryActivityColourStaysApartForColourBlindReaders) {
    const auto& colours = folkvale::kActivityColours;
    for (bool protan : {false, true})
        for (std::size_t i = 0; i < colours.size(); ++i)
            for (std::size_t j = i + 1; j < colours.size(); ++j) {
                // Starting j at i + 1 takes each pair once and never compares a colour with
                // itself.
                const auto a = asSeen(colours[i], protan), b = asSeen(colours[j], protan);
                // The first two components are equal in each colour, so a difference in the merged
                // red-green value counts twice under the root and one in blue once.
                const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                EXPECT_GT(d, 0.12) << folkvale::kActivityNames[i] << " and "
                                   << folkvale::kActivityNames[j] << (protan ? " (protan)" : " (deutan)");
            }
}

TEST(ReportPicturesTest, TheChartsNameEveryChainStateApart) {
    // The set drops duplicates, so a size equal to the list's own means that no two legends are
    // the same.
    std::set<std::string_view> legends(folkvale::kChainStateLegends.begin(),
                                       folkvale::kChainStateLegends.end());
    EXPECT_EQ(legends.size(), folkvale::kChainStateLegends.size());
    // Each begins with the state's number, as the state's title does.
    for (std::size_t i = 0; i < folkvale::kChainStateLegends.size(); ++i)
        EXPECT_TRUE(folkvale::kChainStateLegends[i].starts_with("S" + std::to_string(i) + " "))
            << folkvale::kChainStateLegends[i];

    testing_support::TempDir dir;
    std::vector<folkvale::PopulationSample> samples(3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i].gameTime = 5.0 * static_cast<double>(i);
        // States 5 and 6 get counts here because their legends are among the labels looked for
        // below.
        samples[i].chainStates[5] = 2;
        samples[i].chainStates[6] = 1;
    }
    samples[1].energyMean = 10.0;  // the others have nobody to measure
    samples[2].interval.zombiesMost = 3;
    std::string error;
    ASSERT_TRUE(folkvale::ChartPlotter::write(dir.path() / "charts.svg", samples, "Yard", error))
        << error;
    // The labels can be searched for only after decoding, since the raw file holds their letters
    // as character references.
    const std::string text = svgText(dir.path() / "charts.svg");
    for (const char* label : {"S5 court known mate", "S6 court unknown mate",
                              "zombies (most at once)", "Events in each interval", "matings",
                              "started in the interval"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

TEST(ReportPicturesTest, TheMapDrawsWaterAsWaterAndNamesEachAnchorsPlace) {
    testing_support::TempDir dir;
    folkvale::TownMapPlotter::Content c;
    c.title = "Yard";
    c.view.anchors.push_back({"WalkerAnchor0", {0, 0, 0}, "AnchorPlaza"});
    // An anchor with an empty place, to check the label without brackets.
    c.view.anchors.push_back({"Lone", {10, 0, 10}, ""});
    platform::NavMeshBox box;
    box.center = {-5, 0.5f, 5};
    box.size = {4, 1, 3};
    c.view.obstacles.push_back({"Shed", "Building", box});
    std::string error;
    ASSERT_TRUE(folkvale::TownMapPlotter::write(dir.path() / "dry.svg", c, error)) << error;
    // The same content is written again with a pond added, so the pond is the one difference
    // between the two maps.
    box.center = {5, 0.25f, -5};
    c.view.obstacles.push_back({"Pond", "Water", box});
    ASSERT_TRUE(folkvale::TownMapPlotter::write(dir.path() / "wet.svg", c, error)) << error;

    // The water colour fills only the map with a pond (the legend shows it in both).
    auto fills = [](const std::string& svg) {
        std::size_t n = 0;
        // Counts the occurrences, since the legend's swatch makes a plain search succeed for both
        // maps.
        for (std::size_t at = svg.find("#96C8EB"); at != std::string::npos;
             at = svg.find("#96C8EB", at + 1))
            ++n;
        return n;
    };
    const std::string dry = svgText(dir.path() / "dry.svg"), wet = svgText(dir.path() / "wet.svg");
    EXPECT_GT(fills(wet), fills(dry));
    EXPECT_NE(wet.find("WalkerAnchor0 (AnchorPlaza)"), std::string::npos);
    // The angle brackets tie the match to the whole text of an element, so a label such as "Lone
    // ()" would not pass.
    EXPECT_NE(wet.find(">Lone<"), std::string::npos) << "no place, the name alone";
    EXPECT_NE(wet.find("water"), std::string::npos) << "in the legend";
}

}  // namespace
