/*
 * Checks the words a citizen's snapshot is turned into. The tests fill in a snapshot, or the flags
 * of its senses, and compare the lines SnapshotText returns with the exact text, order and
 * rounding expected. A record left almost at its defaults is read too, which pins the words for
 * absent values. The last test gives single codes and labels to the word functions, some of them
 * outside the known set.
 */
#include "apps/folkvale/snapshot_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "crowd/class_wide.hpp"

namespace {

using crowd::BehaviorAI;

TEST(SnapshotTextTest, EveryFieldOfTheRecordIsShownInWords) {
    crowd::resetClassWideState();
    BehaviorAI::Snapshot s;
    s.position = {1.5f, 0.0f, -2.25f};
    s.iEstado = crowd::GajoCitizen::GajoState::ZOMBIE;
    s.action = "Trade_Coop_Win";
    s.actionPerformed = 9;
    s.mood = {0.1f, -0.2f, 0.3f};
    s.energy = 0.75f;
    s.energyTolerance = 0.2f;
    // Negative zero has to read 0.00, without the minus sign that plain formatting would print.
    s.connectedness = -0.0f;
    // A level of -1 reads as a word, not a number: 1, -1 and 0.5 give "1.00, none, 0.50".
    s.chemicals = {1.0f, -1.0f, 0.5f};
    s.numeroInteracoes = 4;
    s.totalCooperativeInteractionsW = 3;
    s.totalInteractionsN = 5;
    s.duracaoMediaInteracoes = 2.5f;
    s.typeOfInteraction = crowd::MemoryOfRelationships::TypeRelationship::TRADE;
    // The genome's integers are written side by side, so 1, 0, 0, 1 reads 1001.
    s.blueprint = std::make_shared<std::vector<int>>(std::vector<int>{1, 0, 0, 1});
    const std::vector<std::string> expected = {
        "position: (1.50, 0.00, -2.25)",
        "life: zombie",
        "action: trade cooperative win (chosen in S9 trade known prey)",
        "mood: (0.10, -0.20, 0.30)",
        "emotion: (0.00, 0.00, 0.00)",
        "personality: (0.00, 0.00, 0.00)",
        "energy: 0.75 (tolerance 0.20)",
        "connectedness: 0.00",
        "resources: 1.00, none, 0.50",
        "interactions: 4 (3 cooperative of 5), mean length 2.50 s",
        "last link: trade",
        "genome: 1001",
    };
    EXPECT_EQ(folkvale::SnapshotText::lines(s), expected);

    // A record not yet written.
    BehaviorAI::Snapshot empty;
    // State -1 stands for no choice made yet. The blueprint is left unset, so the genome line must
    // cope without a vector to read.
    empty.actionPerformed = -1;
    const auto lines = folkvale::SnapshotText::lines(empty);
    EXPECT_EQ(lines[1], "life: starting");
    EXPECT_EQ(lines[2], "action: none (no state chosen yet)");
    EXPECT_EQ(lines[10], "last link: none");
    EXPECT_EQ(lines[11], "genome: none");
}

TEST(SnapshotTextTest, EveryPerceptIsNamedInWordsWithYesOrNo) {
    crowd::SensingFlags f;
    f.bFome = true;
    f.bPertoMate = true;
    f.bNInteract = true;
    const std::vector<std::string> expected = {
        "hungry: yes",         "in heat: no",        "producer near: no", "producer exists: no",
        "prey near: no",       "prey exists: no",    "mate near: yes",    "mate exists: no",
        "known partner: no",   "unknown partner: no", "interacting: no",   "not interacting: yes",
        "emergency: no",
    };
    EXPECT_EQ(folkvale::SnapshotText::senses(f), expected);
    // Each flag moves its own line only.
    f = {};
    // Prey near and mate near are at indices 4 and 6, so a flag tied to the wrong line shows up
    // here.
    f.bPertoPrey = true;
    EXPECT_EQ(folkvale::SnapshotText::senses(f)[4], "prey near: yes");
    EXPECT_EQ(folkvale::SnapshotText::senses(f)[6], "mate near: no");
}

TEST(SnapshotTextTest, StatesActionsAndLifeStatesHaveWords) {
    using folkvale::SnapshotText;
    using State = crowd::GajoCitizen::GajoState;
    // States run from 0 to 12. A number outside them keeps its digits, as in "state 13", and an
    // unknown label keeps its capitals and just swaps underscores for spaces.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {SnapshotText::chainStateWords(0), "S0 rest"},
        {SnapshotText::chainStateWords(6), "S6 court unknown mate"},
        {SnapshotText::chainStateWords(12), "S12 emergency"},
        {SnapshotText::chainStateWords(13), "state 13"},
        {SnapshotText::chainStateWords(-1), "state -1"},
        {SnapshotText::actionWords("Attempt_Social_Desconhecido"), "attempt social unknown"},
        {SnapshotText::actionWords("Still"), "still"},
        {SnapshotText::actionWords(""), "none"},
        {SnapshotText::actionWords("Some_New_Label"), "Some New Label"},
        {SnapshotText::lifeWords(State::VIVO), "alive"},
        {SnapshotText::lifeWords(State::MORTO), "dead"},
        {SnapshotText::lifeWords(State::DECOMPOS), "decomposing"},
        // The report files keep the engine's names.
        {SnapshotText::stateName(State::VIVO), "VIVO"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
