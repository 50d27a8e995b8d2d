/*
 * Checks the four-state table that TemplateMarkovProfessions::init() builds: its states, the
 * transitions between them and the log lines it leaves. The table is a class-wide list, so the
 * throwaway objects that call init() leave it filled after they are gone. For that reason the
 * fixture clears the class-wide state before each test, and expectWorkersTable() can read the list
 * without being handed an object. Further tests build a table by hand and hold the list apart from
 * the one of MarkovTemplate.
 */
#include "crowd/behaviour/template_markov_professions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/behaviour/estado.hpp"
#include "crowd/class_wide.hpp"
#include "platform/core/debug.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::LogLevel;
using S = TemplateMarkovProfessions::Sensor;

class TemplateMarkovProfessionsTest : public ::testing::Test {
  protected:
    void SetUp() override { resetClassWideState(); }
};

// One expected transition. The order of the rows counts: they are matched against the states in
// list order and, within a state, against its transitions as stored.
struct WorkerTransitionRow {
    int from;
    int to;
    std::vector<S> condition;
    float weight;
};

void expectWorkersTable() {
    const auto& list = TemplateMarkovProfessions::stateList;
    const std::vector<std::string> titles = {"S0-Origem", "S1-Producao", "S2-Entrega",
                                             "S3-Transacion"};
    ASSERT_EQ(list.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(list[i]->id, static_cast<int>(i));
        EXPECT_EQ(list[i]->titulo, titles[i]);
        EXPECT_EQ(list[i]->tipo, TemplateMarkovProfessions::Tipo::performativo);
    }
    // The three ways out of state 1 are each expected at 0.5, so the weights here do not add up to
    // one per state.
    const std::vector<WorkerTransitionRow> rows = {
        {0, 1, {S::hu, S::perto}, 1.0f},
        {1, 1, {S::hu, S::perto}, 0.5f},
        {1, 2, {S::perto}, 0.5f},
        {1, 1, {S::ht, S::longe}, 0.5f},
    };
    std::vector<const Estado::Transicao*> built;
    for (const auto& state : list)
        for (const auto& transition : state->transicoes) built.push_back(&transition);
    // A wrong count must end the check here, because the loop below indexes rows with a running
    // number and would read past its end.
    ASSERT_EQ(built.size(), rows.size());
    std::size_t i = 0;
    for (const auto& state : list) {
        for (const auto& transition : state->transicoes) {
            SCOPED_TRACE("transition " + std::to_string(i));
            EXPECT_EQ(state->id, rows[i].from);
            EXPECT_EQ(transition.destino, rows[i].to);
            EXPECT_EQ(*transition.condicao, rows[i].condition);
            EXPECT_FLOAT_EQ(transition.probabilidade, rows[i].weight);
            EXPECT_EQ(transition.numTimesPerfomed, 0);
            ++i;
        }
    }
    EXPECT_TRUE(list[2]->transicoes.empty());
    EXPECT_TRUE(list[3]->transicoes.empty());
}

TEST_F(TemplateMarkovProfessionsTest, InitBuildsTheFourStagesAndTheirTransitions) {
    TemplateMarkovProfessions().init();
    expectWorkersTable();
}

// The further ways out of the origin to numbers 4 and 8 are left out on purpose.
TEST_F(TemplateMarkovProfessionsTest, EveryDestinationNamesAStateOfThisTable) {
    TemplateMarkovProfessions().init();
    for (const auto& state : TemplateMarkovProfessions::stateList)
        for (const auto& transition : state->transicoes)
            EXPECT_NE(TemplateMarkovProfessions::getState(transition.destino), nullptr)
                << state->id << " -> " << transition.destino;
}

// The comparison is with all texts captured at Log level, so one more message from init() fails
// it. A transition prints its origin, its destination and its sensors run together: {hu, perto}
// from 0 to 1 gives "0 1 huperto". States 2 and 3 have no transitions and so no line.
TEST_F(TemplateMarkovProfessionsTest, InitEndsWithTheDump) {
    TemplateMarkovProfessions().init();
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Log),
              (std::vector<std::string>{
                  "---------------Vai carregar Markov (MarkovTemplate) ---------------------",
                  "0 1 huperto",
                  "1 1 huperto",
                  "1 2 perto",
                  "1 1 htlonge",
                  "---------------Carregou markov  (MarkovTemplate) ------------------------",
              }));
}

// Were the second init() to append, the list would hold eight states and fail the size check.
TEST_F(TemplateMarkovProfessionsTest, SecondInitBuildsTheSameTableAfresh) {
    TemplateMarkovProfessions().init();
    TemplateMarkovProfessions().init();
    expectWorkersTable();
}

TEST_F(TemplateMarkovProfessionsTest, KeepsAListApartFromTheCitizensTable) {
    TemplateMarkovProfessions().init();
    EXPECT_TRUE(MarkovTemplate::stateList.empty());
    MarkovTemplate().init();
    EXPECT_EQ(TemplateMarkovProfessions::stateList.size(), 4u);
    EXPECT_EQ(MarkovTemplate::stateList.size(), 13u);
    // Both lists are filled by now, so a deletion reaching the wrong one would show as 12.
    TemplateMarkovProfessions::deleteState(3);
    EXPECT_EQ(TemplateMarkovProfessions::stateList.size(), 3u);
    EXPECT_EQ(MarkovTemplate::stateList.size(), 13u);
}

TEST_F(TemplateMarkovProfessionsTest, BuildsByHandLikeTheCitizensTable) {
    TemplateMarkovProfessions t;
    TemplateMarkovProfessions::newState("a");
    t.addTransition(0, 0, std::make_shared<TemplateMarkovProfessions::Condicao>(), 0.7f);
    // No state has the number 4, so this transition is dropped: the list gains no state, and state
    // 0 keeps its single transition.
    t.addTransition(4, 0, std::make_shared<TemplateMarkovProfessions::Condicao>(), 0.7f);
    auto extra = std::make_unique<Estado>();
    extra->id = 9;
    t.addState(std::move(extra));
    // The lone transition out of state 0 goes from 0.7 to 1.0. The added state keeps its id 9 and
    // is found by it, though it sits at index 1.
    t.distribuiProbabilidades();
    const auto& list = TemplateMarkovProfessions::stateList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->tipo, TemplateMarkovProfessions::Tipo::performativo);
    ASSERT_EQ(list[0]->transicoes.size(), 1u);
    EXPECT_FLOAT_EQ(list[0]->transicoes[0].probabilidade, 1.0f);
    EXPECT_EQ(TemplateMarkovProfessions::getState(9), list[1].get());
}

TEST_F(TemplateMarkovProfessionsTest, ResetEmptiesTheTable) {
    TemplateMarkovProfessions().init();
    resetClassWideState();
    EXPECT_TRUE(TemplateMarkovProfessions::stateList.empty());
}

}  // namespace
}  // namespace crowd
