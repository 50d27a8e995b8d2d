#include "apps/folkvale/setting_options.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/folkvale/command_line.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "folkvale_test_support.hpp"

namespace {

namespace fs = std::filesystem;

class SettingOptionsTest : public ::testing::Test {
protected:
    // The crowd's class-wide state outlives a single run, so it is reset on both sides of a test;
    // otherwise one test's citizens could reach the next.
    SettingOptionsTest() { crowd::resetClassWideState(); }
    ~SettingOptionsTest() override { crowd::resetClassWideState(); }

    // Standard output is captured and dropped; err is overwritten with this run's error text. The
    // run lasts 0.1 minutes, 6 s of game time.
    int simulate(std::vector<std::string> extra, std::string& err) {
        scene = dir.write("Yard.json", folkvale_test::yardScene(4));
        population = dir.write("yard.xml", folkvale_test::yardPopulation(4));
        std::vector<std::string> args = {"folkvale", "simulate", "--quiet", "--minutes", "0.1",
                                         "--scene", scene.string(), "--population", population.string(),
                                         "--report", report.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, e;
        folkvale::CommandLine program(out, e, false);
        const int status = program.run(args);
        err = e.str();
        return status;
    }
    // Gives a null value when the file is missing, so the comparisons in the test report the
    // failure.
    nlohmann::json params() {
        std::string error;
        auto text = folkvale::TextFile::read(report / "params.json", error);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }

    testing_support::TempDir dir;
    // The report path is built from dir, so dir has to be declared before it. The scene and
    // population paths stay empty until simulate() writes the files.
    fs::path scene, population, report = dir.path() / "report";
};

TEST_F(SettingOptionsTest, ParamsJsonHoldsTheSettingsThatDifferAndThePopulationInForce) {
    const auto file = dir.write("s.toml", "\"Folkvale/Log.indicesPeriod\" = 3.0\n"
                                          "\"templates/CitizenMan/Metabolism.metabolicRate_Night\" = 1.151\n");
    std::string err;
    // The period is set twice, 3.0 in the settings file and 4 by option, and the option wins. The
    // citizen count replaces the 4 of the population file.
    ASSERT_EQ(simulate({"--set-file", file.string(), "--citizens", "3", "--set",
                        "templates/CitizenMan/Metabolism.metabolicRate_Day=9", "--set",
                        "Folkvale/Log.indicesPeriod=4"},
                       err),
              0)
        << err;
    const auto p = params();
    // The night rate is the file's own: it does not differ, so only "given" has it.
    EXPECT_EQ(p["settings"], nlohmann::json::parse(R"({
        "Folkvale/Log.indicesPeriod": {"value": 4, "in_files": null},
        "templates/CitizenMan/Metabolism.metabolicRate_Day": {"value": 9, "in_files": 5.151}})"));
    // Two settings from the file and two from options name three different fields, since the
    // period is in both.
    EXPECT_EQ(p["given"].size(), 3u);
    EXPECT_EQ(p["population"]["file"], population.string());
    ASSERT_EQ(p["population"]["entries"].size(), 1u);
    EXPECT_EQ(p["population"]["entries"][0]["quantity"], 3);
    EXPECT_EQ(p["population"]["entries"][0]["anchor_radius"], 5);

    // Without settings, params.json is there with none.
    fs::remove_all(report);
    ASSERT_EQ(simulate({}, err), 0) << err;
    EXPECT_EQ(params()["settings"], nlohmann::json::object());
}

TEST_F(SettingOptionsTest, ARunsMetabolismFollowsItsTemplateSettings) {
    std::string err;
    ASSERT_EQ(simulate({}, err), 0) << err;
    std::string error;
    const std::string plain = folkvale::TextFile::read(report / "timeline.csv", error).value_or("");
    // Removing the first report makes sure that the second read cannot find the first run's
    // timeline.
    fs::remove_all(report);
    ASSERT_EQ(simulate({"--set", "templates/CitizenMan/Metabolism.decayUnitOfEnergy=3", "--set",
                        "templates/CitizenWoman/Metabolism.decayUnitOfEnergy=3"},
                       err),
              0)
        << err;
    // If both reads failed, the two texts would be equally empty and this check would fail, so a
    // missing timeline cannot pass as a changed one.
    EXPECT_NE(folkvale::TextFile::read(report / "timeline.csv", error).value_or(""), plain);
}

// The population file in force decides the manager's quantity, radius and anchors and adds
// its workers after the manager's own: a setting of those runs as given through the file's
// data (what params.json and the summary say is what ran), or is refused naming the file.
TEST_F(SettingOptionsTest, SettingsThePopulationFileDecidesReachItsDataOrAreRefused) {
    struct Case {
        std::string setting;
        std::string recorded;  // params.json's "population" entry, as a JSON pointer=value
        nlohmann::json value;
    };
    const std::vector<Case> table = {
        {"Folkvale/PopulationManager.quantity=7", "/quantity", 7},
        {"Folkvale/PopulationManager.influenceRadius=9", "/anchor_radius", 9},
        {"Folkvale/PopulationManager.influenceRadius=9.0", "/anchor_radius", 9},
        // The yard's manager has one worker of its own; the file's comes after it.
        {"Folkvale/PopulationManager.workersDB.list.1.count=3", "/workers/0/count", 3},
        {"Folkvale/PopulationManager.workersDB.list.1.radiusAttraction=4.5", "/workers/0/radius_attraction", 4.5},
        {"Folkvale/PopulationManager.workersDB.list.0.count=2", "/workers/0/count", 1},
    };
    for (const auto& c : table) {
        fs::remove_all(report);
        std::string err;
        ASSERT_EQ(simulate({"--spawn-at-once", "--set", c.setting}, err), 0) << c.setting << ": " << err;
        const auto p = params();
        EXPECT_EQ(p["population"]["entries"][0].at(nlohmann::json::json_pointer(c.recorded)), c.value)
            << c.setting;
        const std::string path = c.setting.substr(0, c.setting.find('='));
        EXPECT_TRUE(p["settings"].contains(path)) << c.setting << ": " << p["settings"].dump();
    }
    // The quantity asked is the quantity that ran.
    fs::remove_all(report);
    std::string err;
    ASSERT_EQ(simulate({"--spawn-at-once", "--set", "Folkvale/PopulationManager.quantity=7"}, err), 0) << err;
    std::string error;
    const auto summary = nlohmann::json::parse(folkvale::TextFile::read(report / "summary.json", error).value_or("{}"));
    EXPECT_EQ(summary["population"]["quantity"], 7);
    EXPECT_EQ(summary["totals"]["citizens_created"], 7);
    EXPECT_EQ(params()["settings"]["Folkvale/PopulationManager.quantity"],
              nlohmann::json::parse(R"({"value": 7, "in_files": 4})"));

    const std::vector<std::pair<std::string, std::string>> refused = {
        {"Folkvale/PopulationManager.influenceRadius=2.5", "in whole metres (AnchorRadius:); the value is not a whole number: 2.5"},
        {"Folkvale/PopulationManager.influenceRadius=5000", "the value is out of range: 5000 (from 0 to 1000)"},
        {"Folkvale/PopulationManager.quantity=1e30", "the value is out of range"},
        {"Folkvale/PopulationManager.anchors=[\"AnchorWell\"]", "decides the anchors, as positions"},
        {"Folkvale/PopulationManager.workersDB.list.2.count=1", "there are 2 workers (1 of the scene, then 1 of"},
        {"Folkvale/PopulationManager.workersDB.list.1.actor=\"templates/Baker\"", "decides this worker"},
        {"Folkvale/PopulationManager.workersDB.list.1.count=many", "\"many\" is a text; the setting takes a whole number"},
    };
    for (const auto& [setting, expected] : refused) {
        fs::remove_all(report);
        EXPECT_EQ(simulate({"--set", setting}, err), 2) << setting;
        EXPECT_NE(err.find(expected), std::string::npos) << setting << "\n  got: " << err;
        EXPECT_NE(err.find("yard.xml"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(report)) << err;
    }
}

// A citizen's own numbers live on a component the factory adds to copies of its template,
// and the dispatcher interval and the like are class-wide: --set reaches both and the run
// records them (GajoCitizenTest shows the switches taken when the run's Global wakes).
TEST_F(SettingOptionsTest, CitizensOwnNumbersAndClassWideSwitchesReachTheRun) {
    // Each citizen every second: where it walks and the energy it has left.
    auto walks = [&] {
        std::string error;
        return folkvale::TextFile::read(report / "agents.csv", error).value_or("");
    };
    std::string err;
    ASSERT_EQ(simulate({"--spawn-at-once", "--agents", "1"}, err), 0) << err;
    const std::string plain = walks();
    struct Case {
        std::vector<std::string> settings;
        nlohmann::json recorded;
        bool walksChange;  // within the yard's few seconds (the switches act on links' ends)
    };
    const std::vector<Case> table = {
        // Each move costs a citizen more energy.
        {{"templates/CitizenMan/GajoCitizen.priceMovement=5", "templates/CitizenWoman/GajoCitizen.priceMovement=5"},
         nlohmann::json::parse(R"({"value": 5, "in_files": null})"), true},
        // Motivation weighs more in every reward (the chains learn otherwise over minutes).
        {{"templates/CitizenMan/GajoCitizen.mWeight=20", "templates/CitizenWoman/GajoCitizen.mWeight=20"},
         nlohmann::json::parse(R"({"value": 20, "in_files": null})"), false},
        {{"Global.normalDispatcherInterval=3", "Global.hasProdutores=false"},
         nlohmann::json::parse(R"({"value": 3, "in_files": null})"), false},
    };
    for (const auto& c : table) {
        fs::remove_all(report);
        std::vector<std::string> args = {"--spawn-at-once", "--agents", "1"};
        for (const auto& s : c.settings) args.insert(args.end(), {"--set", s});
        ASSERT_EQ(simulate(args, err), 0) << c.settings[0] << ": " << err;
        const auto recorded = params()["settings"];
        EXPECT_EQ(recorded[c.settings[0].substr(0, c.settings[0].find('='))], c.recorded) << c.settings[0];
        EXPECT_EQ(recorded.size(), c.settings.size()) << recorded.dump();
        if (c.walksChange) {
            EXPECT_NE(walks(), plain) << c.settings[0];
        }
    }

    const std::vector<std::pair<std::string, std::string>> refused = {
        {"templates/CitizenMan/GajoCitizen.proxemia=-1", "is out of range"},
        {"templates/CitizenMan/GajoCitizen.uWeight=5000", "is out of range"},
        {"templates/CitizenMan/GajoCitizen.proxemia=near", "does not take \"near\": \"proxemia\" has a value of the wrong type"},
        {"templates/CitizenMan/GajoCitizen.enabled=false", "GajoCitizen has no setting \"enabled\""},
        // Workers are not citizens: the factory adds no citizen to them.
        {"templates/Farmer/GajoCitizen.proxemia=3", "has no component \"GajoCitizen\""},
        {"Global.normalDispatcherInterval=0", "is out of range"},
        {"Global.normalDispatcherIntrval=1", "Global has no setting \"normalDispatcherIntrval\"; closest: "
                                             "\"normalDispatcherInterval\""},
        {"Globl.hasNurseries=false", "\"Globl\" keeps no class-wide switches; closest: \"Global\""},
    };
    for (const auto& [setting, expected] : refused) {
        fs::remove_all(report);
        EXPECT_EQ(simulate({"--set", setting}, err), 2) << setting;
        EXPECT_NE(err.find(expected), std::string::npos) << setting << "\n  got: " << err;
        EXPECT_FALSE(fs::exists(report)) << err;
    }
}

TEST_F(SettingOptionsTest, BadSettingsStopTheRunWithStatusTwoAndWriteNothing) {
    // Each row pairs the extra arguments with a part of the error text that must appear; the rest
    // of the message is left open.
    const std::vector<std::pair<std::vector<std::string>, std::string>> table = {
        {{"--set", "Folkvale/PopulationManager.quantty=5"},
         "folkvale simulate: --set: Folkvale/PopulationManager.quantty: PopulationManager has no "
         "setting \"quantty\"; closest: \"quantity\""},
        {{"--set", "Folkvale/PopulationManager.quantity=many"}, "\"many\" is a text; the setting takes a whole number"},
        // A worker's fields are read inside workersDB, not settings of the manager's own.
        {{"--set", "Folkvale/PopulationManager.count=3"}, "PopulationManager has no setting \"count\""},
        {{"--set", "Folkvale"}, "--set: \"Folkvale\" is not OBJECT/COMPONENT.FIELD=VALUE"},
        {{"--set-file", "gone.toml"}, "--set-file: \"gone.toml\" does not exist"},
        {{"--set"}, "--set"},
    };
    for (const auto& [extra, expected] : table) {
        std::string err;
        EXPECT_EQ(simulate(extra, err), 2) << extra[0];
        EXPECT_NE(err.find(expected), std::string::npos) << err;
        // The rows share one report path, so this also shows that each new row starts without a
        // report.
        EXPECT_FALSE(fs::exists(report)) << err;
    }
}

}  // namespace
