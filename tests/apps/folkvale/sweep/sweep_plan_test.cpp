#include "apps/folkvale/sweep/sweep_plan.hpp"

#include <gtest/gtest.h>

#include "platform/core/data_file.hpp"
#include "support/world_test.hpp"

namespace {

using folkvale::SweepPlan;

// Either step can fail: broken syntax stops in the parser, an unsound entry in fromJson(). Both
// ways the caller gets nullopt and finds the reason in error.
std::optional<SweepPlan> planOf(const std::string& toml, std::string& error) {
    auto j = platform::DataFile::parse(toml, true, "plan.toml", error);
    if (!j) return std::nullopt;
    return SweepPlan::fromJson(*j, "plan.toml", error);
}

TEST(SweepPlanTest, AGridCombinesEveryValueAndEveryPointRunsEverySeed) {
    std::string error;
    auto plan = planOf(R"(
        minutes = 2
        seeds = { from = 3, to = 4 }
        [set]
        "Folkvale/Log.indicesPeriod" = 30
        [grid]
        citizens = [30, 60]
        "templates/CitizenMan/Metabolism.metabolicRate_Day" = [5.0, 8.0, 11.0]
    )", error);
    ASSERT_TRUE(plan) << error;
    // The plan names no scene, so this is the default.
    EXPECT_EQ(plan->scene, "Town");
    ASSERT_EQ(plan->points.size(), 6u);
    // The last varied entry changes fastest: points 0 to 2 hold 30 with 5.0, 8.0 and 11.0, and
    // point 3 starts again with 60 and 5.0.
    EXPECT_EQ(plan->points[1], (std::vector<nlohmann::json>{30, 8.0}));
    EXPECT_EQ(plan->points[3], (std::vector<nlohmann::json>{60, 5.0}));
    const auto runs = plan->runs();
    ASSERT_EQ(runs.size(), 12u);
    // With two seeds per point, run 3 belongs to point 3 / 2 = 1 and takes the second seed of the
    // range 3 to 4.
    EXPECT_EQ(runs[3].id, "p001-seed4");
    EXPECT_EQ(runs[3].index, 3u);
    EXPECT_EQ(runs[3].engineSeed, 4u);
    // The citizen count is asked for separately and is not in the settings list, where the fixed
    // entry comes before the varied one.
    EXPECT_EQ(plan->citizensFor(runs[3]), 30);
    EXPECT_EQ(plan->settingsFor(runs[3]),
              (std::vector<std::string>{"Folkvale/Log.indicesPeriod=30",
                                        "templates/CitizenMan/Metabolism.metabolicRate_Day=8.0"}));
}

TEST(SweepPlanTest, PointsAndReplicatesWithSeedsOfTheirOwn) {
    std::string error;
    auto plan = planOf(R"(
        scene = "Yard"
        minutes = 0.5
        seeds = [7]
        replicates = 2
        points = [ { "Folkvale/Log.indicesPeriod" = 10 }, { "Folkvale/Log.indicesPeriod" = 20 } ]
    )", error);
    ASSERT_TRUE(plan) << error;
    const auto runs = plan->runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].id, "p000-seed7-r1");
    // The second replicate adds one stride to the seed, so the two runs listed under seed 7 do not
    // share an engine seed.
    EXPECT_EQ(runs[1].engineSeed, 7u + SweepPlan::kReplicateStride);
    // One seed by two replicates gives two runs per point, so run 2 is the first of point 1.
    EXPECT_EQ(runs[2].values[0], 20);
    // Citizens are neither set nor varied in this plan, so there is no count to give.
    EXPECT_FALSE(plan->citizensFor(runs[0]));
}

TEST(SweepPlanTest, UnsoundPlansSayWhatIsWrong) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"seeds = [1]", "\"minutes\" is missing"},
        {"minutes = 1", "\"seeds\" is missing"},
        {"minutes = 0\nseeds = [1]", "must be above 0"},
        {"minutes = 1\nseeds = [-1]", "\"seeds\": -1 is not a whole number of 0 or more"},
        {"minutes = 1\nseeds = { from = 5, to = 2 }", "is empty or too long"},
        {"minutes = 1\nseeds = []", "names no seed"},
        {"minutes = 1\nseeds = [1]\nreplicates = 0", "\"replicates\" must be 1 or more"},
        {"minutes = 1\nseeds = [1]\nminute = 2", "\"minute\" is not an entry of a plan"},
        {"minutes = 1\nseeds = [1]\n[grid]\ncitizens = []", "must be a list of one value or more"},
        {"minutes = 1\nseeds = [1]\n[grid]\ncitizens = [-5]", "\"citizens\": -5 is not a whole number"},
        {"minutes = 1\nseeds = [1]\n[grid]\nquantity = [1]", "is not OBJECT/COMPONENT.FIELD"},
        {"minutes = 1\nseeds = [1]\npoints = [{citizens = 1}, {}]", "gives no value for \"citizens\""},
        {"minutes = 1\nseeds = [1]\npoints = [{citizens = 1}]\n[grid]\ncitizens = [2]", "not two"},
        {"minutes = 1\nseeds = [1]\n[set]\ncitizens = 2\n[grid]\ncitizens = [2]", "both set and varied"},
        {"minutes = 1\nseeds = [1\n", "plan.toml:2: not valid TOML"},
        {"seeds = [1]\n[grid]\ncitizens = [1]", "\"minutes\" is missing"},
        {"seeds = [1]\n[grid]\nminutes = [1, 0]", "\"minutes\": 0 is not a number of minutes above 0"},
        {"seeds = [1]\n[grid]\nminutes = [20000]", "at most 10080"},
        {"minutes = 1\nseeds = [1]\n[grid]\npopulation = [3]", "\"population\": 3 is not a population file"},
        {"minutes = 1\nseeds = [1]\n[set]\nminutes = 3", "give \"minutes\" as the plan's own entry"},
        {"minutes = 1\nseeds = [1]\ndesign = \"grid\"", "is not a design"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\n[ranges]\ncitizens = [1, 5]", "\"samples\" must be"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 1\n[ranges]\ncitizens = [1, 5]", "\"samples\" must be"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 4", "needs \"ranges\""},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 4\n[ranges]\ncitizens = [5, 1]", "LOW below HIGH"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 4\n[ranges]\ncitizens = [1, \"a\"]", "two numbers"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 4\n[ranges]\n\"a/B.c\" = [-1e308, 1e308]", "within 1e15 of 0"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 4\n[ranges]\npopulation = [1, 2]", "which have no range"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 4\n[ranges]\nquantity = [1, 2]", "is not OBJECT/COMPONENT.FIELD"},
        {"minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 4\n[ranges]\ncitizens = [1, 2]\n[grid]\ncitizens = [2]", "not two"},
        {"minutes = 1\nseeds = [1]\nsamples = 4", "belongs to a design"},
        {"minutes = 1\nseeds = [1]\ndesign = \"sobol\"\nsamples = 4\n[ranges]\n\"a/B.c\" = [0, 1]\n\"a/B.d\" = [0, 1]\n"
         "\"a/B.e\" = [0, 1]\n\"a/B.f\" = [0, 1]\n\"a/B.g\" = [0, 1]\n\"a/B.h\" = [0, 1]\n\"a/B.i\" = [0, 1]\n\"a/B.j\" = [0, 1]\n"
         "\"a/B.k\" = [0, 1]\n\"a/B.l\" = [0, 1]\n\"a/B.m\" = [0, 1]", "at most 10 ranges"},
        // Counts that once read as something else, and seeds that shared one run folder.
        {"minutes = 1\nseeds = [1]\nreplicates = 1.5", "\"replicates\" must be 1 or more"},
        {"minutes = 1\nseeds = [1]\nreplicates = 4294967297", "\"replicates\" must be 1 or more"},
        {"minutes = 1\nseeds = [1]\nreplicates = 67108864", "\"replicates\" must be 1 or more"},
        {"minutes = 1\nseeds = [1]\nreplicates = \"2\"", "\"replicates\" must be 1 or more"},
        {"minutes = 1\nseeds = [1, 1, 1]", "\"seeds\": 1 is listed twice"},
        {"minutes = 1\nseeds = { from = 0, to = 999999 }\nreplicates = 2", "more than a million runs"},
        {"minutes = 1\nseeds = { from = 0, to = 999 }\nreplicates = 1000\n[grid]\ncitizens = [1, 2]",
         "more than a million runs"},
    };
    for (const auto& [toml, expected] : table) {
        std::string error;
        EXPECT_FALSE(planOf(toml, error)) << toml;
        EXPECT_NE(error.find(expected), std::string::npos) << toml << "\n  got: " << error;
    }
}

TEST(SweepPlanTest, MinutesAndPopulationAreAxesOfTheirOwn) {
    std::string error;
    auto plan = planOf(R"(
        seeds = [1]
        [grid]
        minutes = [0.5, 2]
        population = ["a.xml", "b.xml"]
        "Folkvale/Log.indicesPeriod" = [10]
    )", error);
    ASSERT_TRUE(plan) << error;
    const auto runs = plan->runs();
    ASSERT_EQ(runs.size(), 4u);
    const auto o = plan->optionsFor(runs[3], "r", {});
    EXPECT_EQ(o.minutes, 2.0);
    EXPECT_EQ(o.population, "b.xml");
    EXPECT_EQ(o.settings, (std::vector<std::string>{"Folkvale/Log.indicesPeriod=10"}));
    EXPECT_EQ(plan->optionsFor(runs[0], "r", {}).minutes, 0.5);
}

TEST(SweepPlanTest, ADesignDrawsItsPointsOverTheRanges) {
    std::string error;
    const std::string toml = R"(
        minutes = 1
        seeds = [1, 2]
        design = "sobol"
        samples = 3
        [ranges]
        citizens = [10, 80]
        "templates/CitizenMan/Metabolism.metabolicRate_Day" = [3.0, 15.0]
    )";
    auto plan = planOf(toml, error);
    ASSERT_TRUE(plan) << error;
    ASSERT_TRUE(plan->design);
    EXPECT_EQ(plan->varied, (std::vector<std::string>{"citizens", "templates/CitizenMan/Metabolism.metabolicRate_Day"}));
    EXPECT_EQ(plan->points.size(), 3u * 4u);
    EXPECT_EQ(plan->runs().size(), 3u * 4u * 2u);
    EXPECT_EQ(plan->points, planOf(toml, error)->points);
    const auto lhs = planOf("minutes = 1\nseeds = [1]\ndesign = \"lhs\"\nsamples = 5\ndesign_seed = 3\n"
                            "[ranges]\ncitizens = [10, 80]", error);
    ASSERT_TRUE(lhs) << error;
    EXPECT_EQ(lhs->points.size(), 5u);
    EXPECT_EQ(lhs->design->seed, 3u);
}

TEST(SweepPlanTest, JsonPlansReadTheSame) {
    testing_support::TempDir dir;
    const auto file = dir.write("plan.json", R"({"minutes": 1, "seeds": [1, 2], "grid": {"citizens": [5]}})");
    std::string error;
    auto plan = SweepPlan::read(file, error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->runs().size(), 2u);
    EXPECT_FALSE(SweepPlan::read(dir.path() / "gone.toml", error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

}  // namespace
