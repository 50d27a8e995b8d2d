/*
 * Runs the simulate command inside the test process with settings given by option or by file, and
 * checks what they do to the report and the exit status. The fixture writes a small yard scene and
 * population, puts the extra arguments after a fixed set and returns the status with the error
 * text. The tests then read params.json or timeline.csv from the report folder. That folder is
 * shared by the runs of one test, so a test that runs twice removes it in between.
 */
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
