/*
 * Checks two ways of condensing a sweep: the CSV table with a row per run, and the percentile band
 * taken over a list of values.
 */
#include "apps/folkvale/sweep/sweep_tables.hpp"

#include <gtest/gtest.h>

#include "apps/folkvale/sweep/sweep_chart.hpp"

namespace {

using folkvale::RunRecord;
using folkvale::SweepChart;
using folkvale::SweepPlan;
using folkvale::SweepResult;
using folkvale::SweepTables;

TEST(SweepTablesTest, OneRowPerRunWithItsSettingsStatusAndFigures) {
    SweepPlan plan;
    plan.varied = {"citizens", "Folkvale/Log.name"};
    // The comma inside the second value forces quotes around its cell.
    plan.points = {{30, "a,b"}};
    plan.seeds = {1, 2};
    const auto runs = plan.runs();
    std::vector<SweepResult> results(2);
    // The result points into runs, so that vector must outlive the results and must not be
    // resized.
    results[0].run = &runs[0];
    results[0].state = RunRecord::State::Complete;
    // Nested figures become flat columns, and action counts gain the prefix "action_". The failed
    // run below has no summary, so its six figure cells stay empty.
    results[0].summary = nlohmann::json::parse(R"({"frames": 60, "game_seconds": 1.0,
        "totals": {"rebirths": 2, "actions": {"Move": 3, "Still": 1}, "shannon_at_end": 1.5}})");
    results[1].run = &runs[1];
    results[1].state = RunRecord::State::Failed;
    results[1].error = "folkvale simulate: \"x\" went wrong";
    EXPECT_EQ(SweepTables::runsCsv(plan, results),
              "run,point,citizens,Folkvale/Log.name,seed,replicate,status,error,frames,game_seconds,"
              "rebirths,shannon_at_end,action_Move,action_Still\n"
              "p000-seed1,0,30,\"a,b\",1,0,complete,,60,1.0,2,1.5,3,1\n"
              "p000-seed2,0,30,\"a,b\",2,0,failed,\"folkvale simulate: \"\"x\"\" went wrong\",,,,,,\n");
}

TEST(SweepTablesTest, TheBandIsTheTenthNinetiethPercentileAndTheMedian) {
    struct Case {
        std::vector<double> values;
        double p10, median, p90;
    };
    // Percentiles are interpolated between the sorted values. For {9, 1, 5, 3, 7} the tenth lies
    // at 0.1 * 4 = 0.4 between 1 and 3, so 1 + 0.4 * 2 = 1.8; the ninetieth lies at 3.6, so 7 +
    // 0.6 * 2 = 8.2. An empty list gives zeros.
    const std::vector<Case> table = {
        {{5.0}, 5.0, 5.0, 5.0},
        {{1, 2}, 1.1, 1.5, 1.9},
        {{9, 1, 5, 3, 7}, 1.8, 5.0, 8.2},
        {{}, 0, 0, 0},
    };
    for (const auto& c : table) {
        const auto band = SweepChart::bandOf(c.values);
        EXPECT_NEAR(band.p10, c.p10, 1e-9);
        EXPECT_NEAR(band.median, c.median, 1e-9);
        EXPECT_NEAR(band.p90, c.p90, 1e-9);
    }
}

}  // namespace
