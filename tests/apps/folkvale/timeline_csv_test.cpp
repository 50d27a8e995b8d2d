#include "apps/folkvale/timeline_csv.hpp"

#include <gtest/gtest.h>

namespace {

using folkvale::PopulationSample;
using folkvale::TimelineCsv;

TEST(TimelineCsvTest, ColumnsComeInTheReportsOrder) {
    const auto c = TimelineCsv::columns();
    ASSERT_EQ(c.size(), 10u + 13u + 15u + 3u + 7u);
    const std::vector<std::string> first = {
        "game_time_s", "citizens_alive",     "zombies", "rebirths", "energy_mean",
        "energy_min",  "connectedness_mean", "hungry",  "in_heat",  "links_in_progress"};
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 10), first);
    EXPECT_EQ(c[10], "state_S0_rest");
    EXPECT_EQ(c[14], "state_S4_wants_mate");
    EXPECT_EQ(c[15], "state_S5_court_known_mate");
    EXPECT_EQ(c[22], "state_S12_emergency");
    EXPECT_EQ(c[23], "action_still");
    EXPECT_EQ(c[27], "action_attempt_social_known");
    EXPECT_EQ(c[30], "action_attempt_social_cooperative_win");
    // One word form: letters, digits and underscores only, so every tool takes them as they are.
    for (const auto& name : c) EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzS0123456789_"), std::string::npos) << name;
    EXPECT_EQ(c[37], "action_trade_cooperative_lose");
    EXPECT_EQ(std::vector<std::string>(c.begin() + 38, c.begin() + 41),
              (std::vector<std::string>{"shannon", "evenness", "worker_stock"}));
    EXPECT_EQ(std::vector<std::string>(c.begin() + 41, c.end()),
              (std::vector<std::string>{"interval_became_zombie", "interval_rebirths",
                                        "interval_links_started", "interval_links_ended",
                                        "interval_matings", "interval_trades",
                                        "interval_zombies_most"}));
    EXPECT_EQ(TimelineCsv::header().find("game_time_s,citizens_alive,zombies,"), 0u);
}

TEST(TimelineCsvTest, ARowHasOneCellPerColumnWithFixedDecimals) {
    PopulationSample s;
    s.gameTime = 65.0;
    s.citizensAlive = 57;
    s.zombies = 2;
    s.rebirths = 4;
    // Has more digits than its cell keeps: four decimals give 12.3457. The time and the stock are
    // written with three, the indices with six.
    s.energyMean = 12.345678;
    s.energyMin = 0.5;
    s.connectednessMean = 3.25;
    s.hungry = 9;
    s.inHeat = 11;
    s.linksInProgress = 3;
    // Just the ends of the states and two of the actions are set, so a block that is shifted or
    // cut short shows in the row.
    s.chainStates[0] = 20;
    s.chainStates[12] = 1;
    s.actions[1] = 33;
    s.actions[14] = 2;
    s.shannon = 1.5;
    s.evenness = 0.75;
    s.workerStock = 1480.5;
    // Filled by position, in the order of the interval_ columns: 3 became zombies, 2 rebirths, 14
    // links started and so on.
    s.interval = {3, 2, 14, 12, 5, 6, 2};
    const std::string row = TimelineCsv::row(s);
    // 48 cells have 47 separators.
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 47);
    EXPECT_TRUE(row.starts_with("65.000,57,2,4,12.3457,0.5000,3.2500,9,11,3,20,0,0,0,0,0,")) << row;
    // State 12, then the 15 action counts (33 moves ... 2 of the last label), then the indices.
    // State 12, the action counts, the indices, then what happened in the interval.
    EXPECT_TRUE(row.ends_with(
        ",1,0,33,0,0,0,0,0,0,0,0,0,0,0,0,2,1.500000,0.750000,1480.500,3,2,14,12,5,6,2"))
        << row;
    EXPECT_EQ(TimelineCsv::text({s, s}), TimelineCsv::header() + "\n" + row + "\n" + row + "\n");
}

TEST(TimelineCsvTest, AnEmptyTownsNegativeZeroIndexReadsAsZero) {
    PopulationSample s;
    // Printed as it is, this would read "-0.000000".
    s.shannon = -0.0;
    s.evenness = 0.0;
    EXPECT_TRUE(TimelineCsv::row(s).ends_with(",0.000000,0.000000,0.000,0,0,0,0,0,0,0"))
        << TimelineCsv::row(s);
}

// A mean over nobody is no number: the cell is empty, as pandas, R and DuckDB read a
// missing value.
TEST(TimelineCsvTest, FiguresOverNobodyAreEmptyCells) {
    // Apart from the time the sample keeps its defaults: the counts read 0, while the energy and
    // connectedness figures and both indices have no value and leave their cells empty.
    PopulationSample s;
    s.gameTime = 0.0;
    const std::string row = TimelineCsv::row(s);
    EXPECT_TRUE(row.starts_with("0.000,0,0,0,,,,0,0,0,")) << row;
    EXPECT_NE(row.find(",,,0.000,"), std::string::npos) << "shannon and evenness empty: " << row;
    EXPECT_EQ(row.find("nan"), std::string::npos);
}

TEST(TimelineCsvTest, ActionLabelsAreFoundByName) {
    EXPECT_EQ(folkvale::actionLabelIndex("Still"), 0u);
    EXPECT_EQ(folkvale::actionLabelIndex("Trade_Coop_Lose"), 14u);
    // An unknown label gives the size of the list, one past the last valid index, so the result
    // must be checked before it is used as an index.
    EXPECT_EQ(folkvale::actionLabelIndex("Dance"), folkvale::kActionLabels.size());
}

}  // namespace
