/*
 * Checks the list of settings a scene offers, both as data and as the settings command prints it.
 * SettingsListing::of gives the entries for a scene name, and one test compares chosen entries
 * with known values. Another feeds every entry back through SettingsOverrides, so that the listing
 * and --set cannot drift apart. The last one runs the command line in process and reads its two
 * output streams and its status.
 */
#include "apps/folkvale/settings_listing.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "apps/folkvale/command_line.hpp"
#include "apps/folkvale/scene_choice.hpp"
#include "crowd/class_wide.hpp"
#include "platform/core/settings_overrides.hpp"

namespace {

using folkvale::SettingsListing;

// Class-wide switches are shared by the whole process; resetting them before and after keeps one
// test's values out of the next.
class SettingsListingTest : public ::testing::Test {
protected:
    SettingsListingTest() { crowd::resetClassWideState(); }
    ~SettingsListingTest() override { crowd::resetClassWideState(); }

    // The pointer leads into the vector passed in, so it is good only while that vector lives and
    // is unchanged. A path that is not listed gives null, which callers must test first.
    static const SettingsListing::Setting* find(const std::vector<SettingsListing::Setting>& all,
                                                const std::string& path) {
        for (const auto& s : all)
            if (s.path == path) return &s;
        return nullptr;
    }
};

TEST_F(SettingsListingTest, TheTownsSettingsWithTheirKindValueRangeAndMeaning) {
    std::string error;
    const auto all = SettingsListing::of("Town", error);
    ASSERT_TRUE(all) << error;
    // A setting that no file gives is still listed with a value, and inFiles is then false, as for
    // indicesPeriod at 0. Empty limits mean that the listing states no range.
    struct Expected {
        std::string path, kind;
        nlohmann::json value;
        bool inFiles;
        std::optional<double> lowest, highest;
    };
    const std::vector<Expected> table = {
        {"Folkvale/PopulationManager.quantity", "whole number", 60, true, 0, 100000},
        {"Folkvale/PopulationManager.influenceRadius", "whole number", 12, true, 0, 1000},
        {"Folkvale/PopulationManager.anchors", "list", nlohmann::json::array({"AnchorPlaza", "AnchorMarket", "AnchorPark", "AnchorCemetery", "AnchorMill"}), true, {}, {}},
        {"Folkvale/Log.indicesPeriod", "number", 0.0, false, {}, {}},
        {"Ground/NavMeshSource.size", "3 numbers", nlohmann::json::array({160, 0.2, 160}), true, {}, {}},
        {"templates/CitizenMan/Metabolism.metabolicRate_Day", "number", 5.151, true, {}, {}},
        {"templates/CitizenWoman/Metabolism.boostConnectednessWithEncounters", "number", 5.0, false, {}, {}},
        {"templates/CitizenMan/Head/MeshFilter.mesh", "text", "Sphere", true, {}, {}},
    };
    for (const auto& e : table) {
        const auto* s = find(*all, e.path);
        ASSERT_TRUE(s) << e.path;
        EXPECT_EQ(s->kind, e.kind) << e.path;
        // JSON numbers compare by value whatever their type, so the 160 written in the table also
        // matches a listed 160.0.
        EXPECT_EQ(s->value, e.value) << e.path;
        EXPECT_EQ(s->inFiles, e.inFiles) << e.path;
        EXPECT_EQ(s->lowest, e.lowest) << e.path;
        EXPECT_EQ(s->highest, e.highest) << e.path;
        EXPECT_FALSE(s->meaning.empty()) << e.path;
    }
}

// Whatever the listing names, --set takes, with the value it shows.
TEST_F(SettingsListingTest, EverySettingListedIsOneSetTakes) {
    std::string error;
    const auto all = SettingsListing::of("Town", error);
    ASSERT_TRUE(all) << error;
    auto scene = folkvale::SceneChoice::resolve("Town", error);
    ASSERT_TRUE(scene) << error;
    for (const auto& s : *all) {
        platform::SettingsOverrides settings;
        // The value goes back as JSON text, giving "Folkvale/PopulationManager.quantity=60" for a
        // number and keeping the quotes round a text such as "Sphere". Fresh overrides for each
        // entry let a refusal point to that setting alone.
        ASSERT_TRUE(settings.add(s.path + "=" + s.value.dump(), error)) << error;
        EXPECT_TRUE(settings.check(scene->description(), error)) << s.path << ": " << error;
    }
}

TEST_F(SettingsListingTest, TheCommandListsAsTextOrJsonAndRefusesAnUnknownScene) {
    auto run = [](std::vector<std::string> args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        folkvale::CommandLine program(o, e, false);
        args.insert(args.begin(), {"folkvale", "settings"});
        const int status = program.run(args);
        out = o.str();
        err = e.str();
        return status;
    };
    std::string out, err;
    ASSERT_EQ(run({}, out, err), 0) << err;
    // The space after the name makes sure that the path ends there and is not the start of a
    // longer one.
    EXPECT_NE(out.find("Folkvale/PopulationManager.quantity "), std::string::npos) << out;
    EXPECT_NE(out.find("0 to 100000  citizens of the starting population"), std::string::npos) << out;
    ASSERT_EQ(run({"--json"}, out, err), 0) << err;
    const auto json = nlohmann::json::parse(out);
    ASSERT_TRUE(json.is_array());
    // Counts the keys of the first entry, so adding or dropping a key in the JSON output means
    // changing this number too.
    EXPECT_EQ(json.front().size(), 7u);
    EXPECT_EQ(run({"--scene", "Twon"}, out, err), 2);
    EXPECT_NE(err.find("did you mean \"Town\"?"), std::string::npos) << err;
}

}  // namespace
