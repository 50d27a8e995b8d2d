/*
 * Checks the class-wide Markov table that citizens' chains copy from: how it is built, edited,
 * printed and emptied. The list is static, so newState, addTransition and deleteState act on one
 * shared table, whichever object they are called through. Two tables below spell out the expected
 * states and transitions, and expectCitizenTable walks them against what init built. Smaller tests
 * build one to three states by hand to show numbering, weighting and deletion. Condition lists sit
 * behind shared pointers, so some tests compare addresses or check who still sees a list's
 * contents.
 */
#include "crowd/behaviour/markov_template.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/markov_gajo.hpp"
#include "crowd/class_wide.hpp"
#include "platform/core/debug.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::LogLevel;
using S = MarkovTemplate::Sensor;

// The weight is the one each transition leaving the state gets: 1 divided by the number of
// distinct destinations. Weights of a state can therefore sum to more than 1, as the 14 rows of
// state 0 do at 1/6 each.
struct StateRow {
    int id;
    const char* titulo;
    float weight;
};

// Each id must equal its position, as the checks index this list by it. S4 leads to 1, 2, 5, 6, 8
// and 12, hence 1/6.
const std::vector<StateRow> kStates = {
    {0, "S0-Repouso", 1.0f / 6},     {1, "S1-MoveMate", 1.0f / 5},
    {2, "S2-MovePrey", 1.0f / 4},    {3, "S3-Wander", 1.0f / 6},
    {4, "S4-Quer Mate", 1.0f / 6},   {5, "S5-InteractM", 1.0f / 3},
    {6, "S6-InteractM", 1.0f / 3},   {7, "S7-Mate", 1.0f},
    {8, "S8-Quer Atacar", 1.0f / 5}, {9, "S9-InteractA", 1.0f / 3},
    {10, "S10-InteractA", 1.0f / 3}, {11, "S11-Ataca", 1.0f},
    {12, "S12-Emergency", 1.0f},
};

// The row counts from 1 within its origin state. The order of sensors in the condition matters,
// because lists are compared element by element.
struct TransitionRow {
    int from;
    int row;
    int to;
    std::vector<S> condition;
};

// Rows of one state must stand in ascending order, since the check numbers them as it meets them.
// State 4 holds equal entries (rows 3 and 6, rows 4 and 8), and each counts as a row of its own.
const std::vector<TransitionRow> kTransitions = {
    {0, 1, 1, {S::ht, S::hu, S::longe}},
    {0, 2, 1, {S::ht, S::longe}},
    {0, 3, 2, {S::ht, S::hu, S::longe}},
    {0, 4, 2, {S::hu, S::longe}},
    {0, 5, 3, {S::ht, S::longe}},
    {0, 6, 3, {S::ht, S::hu, S::longe}},
    {0, 7, 3, {S::hu, S::longe}},
    {0, 8, 3, {S::longe}},
    {0, 9, 3, {S::perto}},
    {0, 10, 4, {S::ht, S::perto}},
    {0, 11, 4, {S::ht, S::hu, S::perto}},
    {0, 12, 8, {S::hu, S::perto}},
    {0, 13, 8, {S::hu, S::ht, S::perto}},
    {0, 14, 12, {S::emergency}},
    {1, 1, 1, {S::ht, S::longe}},
    {1, 2, 1, {S::ht, S::hu, S::longe}},
    {1, 3, 2, {S::hu, S::longe}},
    {1, 4, 4, {S::ht, S::perto}},
    {1, 5, 4, {S::ht, S::hu, S::perto}},
    {1, 6, 8, {S::hu, S::perto}},
    {1, 7, 8, {S::ht, S::hu, S::perto}},
    {1, 8, 12, {S::emergency}},
    {2, 1, 1, {S::ht, S::longe}},
    {2, 2, 2, {S::hu, S::longe}},
    {2, 3, 2, {S::hu, S::ht, S::longe}},
    {2, 4, 8, {S::hu, S::perto}},
    {2, 5, 8, {S::ht, S::hu, S::perto}},
    {2, 6, 4, {S::ht, S::perto}},
    {2, 7, 4, {S::ht, S::hu, S::perto}},
    {3, 1, 1, {S::hu, S::longe}},
    {3, 2, 1, {S::ht, S::hu, S::longe}},
    {3, 3, 2, {S::ht, S::longe}},
    {3, 4, 2, {S::ht, S::hu, S::longe}},
    {3, 5, 3, {S::ht, S::longe}},
    {3, 6, 3, {S::ht, S::hu, S::longe}},
    {3, 7, 3, {S::hu, S::longe}},
    {3, 8, 3, {S::longe}},
    {3, 9, 3, {S::perto}},
    {3, 10, 4, {S::ht, S::perto}},
    {3, 11, 4, {S::ht, S::hu, S::perto}},
    {3, 12, 8, {S::hu, S::perto}},
    {3, 13, 8, {S::ht, S::hu, S::perto}},
    {3, 14, 12, {S::emergency}},
    {4, 1, 1, {S::ht, S::longe}},
    {4, 2, 2, {S::hu, S::longe}},
    {4, 3, 5, {S::ht, S::perto, S::conhecido}},
    {4, 4, 5, {S::ht, S::hu, S::perto, S::conhecido}},
    {4, 5, 6, {S::ht, S::perto, S::desconhecido}},
    {4, 6, 5, {S::ht, S::perto, S::conhecido}},
    {4, 7, 6, {S::ht, S::hu, S::perto, S::desconhecido}},
    {4, 8, 5, {S::ht, S::hu, S::perto, S::conhecido}},
    {4, 9, 8, {S::hu, S::perto}},
    {4, 10, 8, {S::hu, S::ht, S::perto}},
    {4, 11, 12, {S::emergency}},
    {5, 1, 3, {S::n_interact}},
    {5, 2, 12, {S::emergency}},
    {5, 3, 7, {S::interact}},
    {6, 1, 3, {S::n_interact}},
    {6, 2, 12, {S::emergency}},
    {6, 3, 7, {S::interact}},
    {7, 1, 3, {S::n_interact}},
    {8, 1, 2, {S::hu, S::longe}},
    {8, 2, 12, {S::emergency}},
    {8, 3, 9, {S::hu, S::conhecido}},
    {8, 4, 10, {S::hu, S::desconhecido}},
    {8, 5, 4, {S::ht, S::perto}},
    {9, 1, 3, {S::n_interact}},
    {9, 2, 11, {S::interact}},
    {9, 3, 12, {S::emergency}},
    {10, 1, 3, {S::n_interact}},
    {10, 2, 11, {S::interact}},
    {10, 3, 12, {S::emergency}},
    {11, 1, 3, {S::n_interact}},
    {12, 1, 12, {S::emergency}},
};

class MarkovTemplateTest : public ::testing::Test {
  protected:
    // The table outlives a test, so each one starts from an empty list and calls init or newState
    // for what it needs.
    void SetUp() override { resetClassWideState(); }
};

// The built table, state by state and row by row, against the published one.
void expectCitizenTable() {
    // Asserted before the loop because the expected ids index the built list. A failed ASSERT
    // leaves this helper but not the calling test.
    ASSERT_EQ(MarkovTemplate::stateList.size(), kStates.size());
    std::size_t total = 0;
    for (const StateRow& expected : kStates) {
        SCOPED_TRACE(expected.titulo);
        const Estado& state = *MarkovTemplate::stateList[static_cast<std::size_t>(expected.id)];
        EXPECT_EQ(state.id, expected.id);
        EXPECT_EQ(state.titulo, expected.titulo);
        EXPECT_EQ(state.tipo, MarkovTemplate::Tipo::procedural);
        total += state.transicoes.size();
    }
    ASSERT_EQ(total, 74u);

    // Next unread row per state. This counter, not the row field, picks the built transition; the
    // field then confirms that the expected table has no gap or swap.
    std::vector<std::size_t> nextRow(kStates.size(), 0);
    for (const TransitionRow& expected : kTransitions) {
        SCOPED_TRACE("state " + std::to_string(expected.from) + " row " +
                     std::to_string(expected.row));
        const Estado& state = *MarkovTemplate::stateList[static_cast<std::size_t>(expected.from)];
        std::size_t index = nextRow[static_cast<std::size_t>(expected.from)]++;
        ASSERT_EQ(index + 1, static_cast<std::size_t>(expected.row));
        ASSERT_LT(index, state.transicoes.size());
        const Estado::Transicao& transition = state.transicoes[index];
        EXPECT_EQ(transition.destino, expected.to);
        ASSERT_TRUE(transition.condicao);
        EXPECT_EQ(*transition.condicao, expected.condition);
        EXPECT_FLOAT_EQ(transition.probabilidade,
                        kStates[static_cast<std::size_t>(expected.from)].weight);
        EXPECT_EQ(transition.numTimesPerfomed, 0);
    }
    // Finds built rows that the expected table never reached, which the loop above cannot see.
    for (std::size_t id = 0; id < kStates.size(); ++id)
        EXPECT_EQ(nextRow[id], MarkovTemplate::stateList[id]->transicoes.size()) << "state " << id;
}

TEST_F(MarkovTemplateTest, InitBuildsEveryStateAndTransitionInOrder) {
    MarkovTemplate().init();
    expectCitizenTable();
}

// Estado::die empties the list a transition holds, so two transitions sharing one would lose their
// condition together.
TEST_F(MarkovTemplateTest, EveryTransitionHasAConditionListOfItsOwn) {
    MarkovTemplate().init();
    std::set<const MarkovTemplate::Condicao*> lists;
    for (const auto& state : MarkovTemplate::stateList)
        for (const auto& transition : state->transicoes) lists.insert(transition.condicao.get());
    EXPECT_EQ(lists.size(), 74u);
}

TEST_F(MarkovTemplateTest, WeightsFollowDistinctDestinationsNotRowCount) {
    MarkovTemplate().init();
    const auto& list = MarkovTemplate::stateList;
    EXPECT_EQ(list[0]->transicoes.size(), 14u);
    EXPECT_EQ(list[1]->transicoes.size(), 8u);
    EXPECT_EQ(list[7]->transicoes.size(), 1u);
    EXPECT_FLOAT_EQ(list[0]->transicoes[0].probabilidade, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(list[1]->transicoes[0].probabilidade, 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(list[7]->transicoes[0].probabilidade, 1.0f);
}

// Two of the three rows lead to the same state, so there are two destinations and each row gets
// 1/2, not 1/3, whatever weight it was given. The second state has no rows and stays empty.
TEST_F(MarkovTemplateTest, DistributionOverwritesGivenWeightsAndLeavesEmptyStatesAlone) {
    MarkovTemplate t;
    MarkovTemplate::newState("a");
    MarkovTemplate::newState("b");
    t.addTransition(0, 1, std::make_shared<MarkovTemplate::Condicao>(), 0.9f);
    t.addTransition(0, 1, std::make_shared<MarkovTemplate::Condicao>(), 0.9f);
    t.addTransition(0, 0, std::make_shared<MarkovTemplate::Condicao>(), 0.9f);
    t.distribuiProbabilidades();
    for (const auto& transition : MarkovTemplate::stateList[0]->transicoes)
        EXPECT_FLOAT_EQ(transition.probabilidade, 0.5f);
    EXPECT_TRUE(MarkovTemplate::stateList[1]->transicoes.empty());
}

// A restarted population expects the same table it had the first time, not a doubled one.
TEST_F(MarkovTemplateTest, SecondInitBuildsTheSameTableAfresh) {
    MarkovTemplate().init();
    MarkovTemplate().init();
    expectCitizenTable();
}

TEST_F(MarkovTemplateTest, ChainsCopiedBeforeARebuildKeepTheirConditions) {
    MarkovTemplate().init();
    SensingFlags flags;
    flags.hasProdutores = false;
    MarkovGajo chain(&flags);
    MarkovTemplate().init();
    // The second init replaced the table and this reset empties it, so the chain is left with its
    // own copy and the condition lists it keeps alive through shared pointers.
    resetClassWideState();
    // Only row 8 of rest (far, alone) holds: the old chain still reads its own conditions.
    EXPECT_EQ(chain.processMarkovChoice(), 3);
    EXPECT_EQ(chain.learned(0)[7].numTimesPerfomed, 1);
}

TEST_F(MarkovTemplateTest, ResetEmptiesTheTable) {
    MarkovTemplate().init();
    MarkovTemplate::resetClassWide();
    EXPECT_TRUE(MarkovTemplate::stateList.empty());
}

// The id is the number of states present before the call, so ids match positions as long as states
// are added this way.
TEST_F(MarkovTemplateTest, NewStateNumbersByCountAndMarksItProcedural) {
    MarkovTemplate::newState("x");
    MarkovTemplate::newState("y");
    ASSERT_EQ(MarkovTemplate::stateList.size(), 2u);
    EXPECT_EQ(MarkovTemplate::stateList[1]->id, 1);
    EXPECT_EQ(MarkovTemplate::stateList[1]->titulo, "y");
    EXPECT_EQ(MarkovTemplate::stateList[1]->tipo, MarkovTemplate::Tipo::procedural);
}

// Origins 5 and -1 name no state, so both calls leave the table alone and log nothing. The weight
// stays 0.3 because no distribution runs afterwards.
TEST_F(MarkovTemplateTest, AddTransitionStoresTheListItselfAndIgnoresUnknownOrigins) {
    MarkovTemplate t;
    MarkovTemplate::newState("only");
    auto condition = std::make_shared<MarkovTemplate::Condicao>(MarkovTemplate::Condicao{S::hu});
    t.addTransition(0, 0, condition, 0.3f);
    t.addTransition(5, 0, std::make_shared<MarkovTemplate::Condicao>(), 0.3f);
    t.addTransition(-1, 0, std::make_shared<MarkovTemplate::Condicao>(), 0.3f);
    ASSERT_EQ(MarkovTemplate::stateList[0]->transicoes.size(), 1u);
    const auto& transition = MarkovTemplate::stateList[0]->transicoes[0];
    // Same address, so a caller that later changes its list changes the transition's condition as
    // well.
    EXPECT_EQ(transition.condicao.get(), condition.get());
    EXPECT_FLOAT_EQ(transition.probabilidade, 0.3f);
    EXPECT_EQ(transition.numTimesPerfomed, 0);
    EXPECT_TRUE(Debug::captured().empty());
}

TEST_F(MarkovTemplateTest, GetStateFindsTheFirstWithThatIdAndAddStateKeepsItsId) {
    MarkovTemplate t;
    MarkovTemplate::newState("zero");
    auto extra = std::make_unique<Estado>();
    // The id repeats that of the first state, while the position will be 1. addState does not
    // renumber, so getState(0) meets the first one and getState(1) finds none: the search goes by
    // id, not by position.
    extra->id = 0;
    extra->titulo = "another zero";
    Estado* added = extra.get();
    t.addState(std::move(extra));
    ASSERT_EQ(MarkovTemplate::stateList.size(), 2u);
    EXPECT_EQ(MarkovTemplate::stateList[1].get(), added);
    EXPECT_EQ(added->id, 0);
    EXPECT_EQ(MarkovTemplate::getState(0)->titulo, "zero");
    EXPECT_EQ(MarkovTemplate::getState(1), nullptr);
}

TEST_F(MarkovTemplateTest, ConditionTextGivesEachNameWithACommaAfterIt) {
    MarkovTemplate().init();
    const auto& first = MarkovTemplate::stateList[0]->transicoes[0];
    EXPECT_EQ(first.getCondicaoAsString(), "ht,hu,longe,");
    EXPECT_EQ(MarkovTemplate::stateList[5]->transicoes[0].getCondicaoAsString(), "n_interact,");
    // A fresh transition has no condition list, and its text must come out empty.
    Estado::Transicao bare;
    EXPECT_EQ(bare.getCondicaoAsString(), "");
    bare.condicao = std::make_shared<MarkovTemplate::Condicao>(
        MarkovTemplate::Condicao{S::emergency, static_cast<S>(12)});
    EXPECT_EQ(bare.getCondicaoAsString(), "emergency,12,");
}

TEST_F(MarkovTemplateTest, DumpWritesEveryTransitionBetweenTheTwoLines) {
    MarkovTemplate().init();
    Debug::clearCapture();
    MarkovTemplate::showInternalMarkov();
    auto lines = Debug::capturedTexts(LogLevel::Log);
    // 74 transitions and two framing lines, so entry n is the nth row of the table. Entry 47 is
    // row 4 of state 4, since states 0 to 3 hold 14 + 8 + 7 + 14 = 43. Unlike getCondicaoAsString,
    // the dump joins sensor names without commas.
    ASSERT_EQ(lines.size(), 76u);
    EXPECT_EQ(lines.front(),
              "---------------Vai carregar Markov (MarkovTemplate) ---------------------");
    EXPECT_EQ(lines[1], "0 1 hthulonge");
    EXPECT_EQ(lines[9], "0 3 perto");
    EXPECT_EQ(lines[47], "4 5 hthupertoconhecido");
    EXPECT_EQ(lines[74], "12 12 emergency");
    EXPECT_EQ(lines.back(),
              "---------------Carregou markov  (MarkovTemplate) ------------------------");
}

TEST_F(MarkovTemplateTest, InitWritesNothingToTheLog) {
    MarkovTemplate().init();
    EXPECT_TRUE(Debug::captured().empty());
}

TEST_F(MarkovTemplateTest, DeleteStateDropsWaysInAndRenumbers) {
    MarkovTemplate t;
    for (const char* title : {"a", "b", "c"}) MarkovTemplate::newState(title);
    auto none = [] { return std::make_shared<MarkovTemplate::Condicao>(); };
    t.addTransition(0, 1, none(), 0.0f);
    t.addTransition(0, 2, none(), 0.0f);
    t.addTransition(0, 1, none(), 0.0f);
    t.addTransition(2, 0, none(), 0.0f);
    t.addTransition(2, 1, none(), 0.0f);
    t.addTransition(1, 2, none(), 0.0f);

    // Deleting b drops both ways from a to it, the way from c, and b's own row with it. c moves
    // from id 2 to 1, so a's remaining row to 2 must now point to 1, while c's row to 0 stays.
    MarkovTemplate::deleteState(1);

    const auto& list = MarkovTemplate::stateList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->titulo, "a");
    EXPECT_EQ(list[0]->id, 0);
    EXPECT_EQ(list[1]->titulo, "c");
    EXPECT_EQ(list[1]->id, 1);
    ASSERT_EQ(list[0]->transicoes.size(), 1u);
    EXPECT_EQ(list[0]->transicoes[0].destino, 1);
    ASSERT_EQ(list[1]->transicoes.size(), 1u);
    EXPECT_EQ(list[1]->transicoes[0].destino, 0);
    // Removed indices, highest first, state by state.
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Log), (std::vector<std::string>{"2", "0", "1"}));
}

// No state has id 7, so none is removed, but destinations are still handled: the way to 7 goes and
// 9 drops to 8, as in a real deletion.
TEST_F(MarkovTemplateTest, DeleteStateOfAnUnknownIdStillDropsWaysToIt) {
    MarkovTemplate t;
    MarkovTemplate::newState("a");
    t.addTransition(0, 7, std::make_shared<MarkovTemplate::Condicao>(), 0.0f);
    t.addTransition(0, 9, std::make_shared<MarkovTemplate::Condicao>(), 0.0f);
    MarkovTemplate::deleteState(7);
    ASSERT_EQ(MarkovTemplate::stateList.size(), 1u);
    ASSERT_EQ(MarkovTemplate::stateList[0]->transicoes.size(), 1u);
    EXPECT_EQ(MarkovTemplate::stateList[0]->transicoes[0].destino, 8);
}

// The list is emptied in place, so the caller's pointer sees it empty too. A chain sharing that
// list would lose its condition as well.
TEST_F(MarkovTemplateTest, StateDieEmptiesItsTransitionsAndTheirConditions) {
    Estado state;
    EXPECT_EQ(state.id, -1);
    auto condition = std::make_shared<MarkovTemplate::Condicao>(MarkovTemplate::Condicao{S::hu});
    state.addTransition(3, condition, 0.5f);
    state.die();
    EXPECT_TRUE(state.transicoes.empty());
    EXPECT_TRUE(condition->empty());
}

}  // namespace
}  // namespace crowd
