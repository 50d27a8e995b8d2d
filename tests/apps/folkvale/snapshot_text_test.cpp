/*
 * Fills a citizen snapshot by hand and compares the text lines made from it, then checks the
 * placeholders that a default snapshot gives.
 */
#include "apps/folkvale/snapshot_text.hpp"

#include <gtest/gtest.h>

#include "crowd/class_wide.hpp"

namespace {

using crowd::BehaviorAI;

TEST(SnapshotTextTest, EveryFieldOfTheRecordIsShown) {
    crowd::resetClassWideState();
    BehaviorAI::Snapshot s;
    s.position = {1.5f, 0.0f, -2.25f};
    s.iEstado = crowd::GajoCitizen::GajoState::ZOMBIE;
    s.action = "Trade_Coop_Win";
    s.actionPerformed = 11;
    s.mood = {0.1f, -0.2f, 0.3f};
    s.energy = 0.75f;
    s.energyTolerance = 0.2f;
    // A negative zero: the expected line reads "0.00" without a minus sign, while the true
    // negatives in position and mood keep theirs.
    s.connectedness = -0.0f;
    s.numeroInteracoes = 4;
    s.totalCooperativeInteractionsW = 3;
    s.totalInteractionsN = 5;
    s.duracaoMediaInteracoes = 2.5f;
    s.typeOfInteraction = crowd::MemoryOfRelationships::TypeRelationship::TRADE;
    // The genome line joins the entries without separators, so {1, 0, 0, 1} reads "1001".
    s.blueprint = std::make_shared<std::vector<int>>(std::vector<int>{1, 0, 0, 1});
    const std::vector<std::string> expected = {
        "position (1.50, 0.00, -2.25)",
        "state ZOMBIE",
        "action Trade_Coop_Win (11)",
        "mood (0.10, -0.20, 0.30)",
        "emotion (0.00, 0.00, 0.00)",
        "personality (0.00, 0.00, 0.00)",
        "energy 0.75 (tolerance 0.20)",
        "connectedness 0.00",
        "chemicals (0.00, 0.00, 0.00)",
        "interactions 4 (3 cooperative of 5), mean length 2.50 s",
        "last link TRADE",
        "genome 1001",
    };
    EXPECT_EQ(folkvale::SnapshotText::lines(s), expected);

    // A record not yet written.
    const auto empty = folkvale::SnapshotText::lines(BehaviorAI::Snapshot{});
    // Lines are picked by index, so inserting or moving a line shifts these checks: 1 is the
    // state, 2 the action, 10 the last link, 11 the genome.
    EXPECT_EQ(empty[1], "state INITIALIZE");
    EXPECT_EQ(empty[2], "action - (0)");
    EXPECT_EQ(empty[10], "last link VOID");
    EXPECT_EQ(empty[11], "genome -");
}

}  // namespace
