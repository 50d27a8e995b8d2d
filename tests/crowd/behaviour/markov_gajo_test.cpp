/*
 * Checks how a citizen's Markov chain picks its next state and learns from the result. A chain
 * copies the class-wide template when made, shares its condition lists and keeps its own weights
 * and use counts. A choice reads the SensingFlags the chain points to, compares the current
 * state's eligible rows in order and moves the chain; updatesChain then shifts weights according
 * to that last move. The tests set flags, weights and scripted draws, then check the state
 * reached, the rows used and the draws spent.
 */
#include "crowd/behaviour/markov_gajo.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/markov_template.hpp"
#include "crowd/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::LogLevel;
using platform::Random;

// Helpers take row numbers from 1, as in the template's table, while learned() and row() take
// indices from 0: row 8 of rest is learned(0)[7].
class MarkovGajoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A reset after init would empty the table just built, leaving chains without states.
        resetClassWideState();
        MarkovTemplate().init();
        flags.hasProdutores = false;
    }

    // Nothing near, producers off: far holds, near does not.
    SensingFlags flags;

    static std::vector<std::vector<float>> weights(const MarkovGajo& chain) {
        std::vector<std::vector<float>> all;
        for (std::size_t s = 0; s < chain.stateCount(); ++s) {
            auto& row = all.emplace_back();
            for (const auto& own : chain.learned(s)) row.push_back(own.probabilidade);
        }
        return all;
    }

    static int uses(const MarkovGajo& chain, int state, int row) {
        return chain.learned(static_cast<std::size_t>(state))[static_cast<std::size_t>(row - 1)]
            .numTimesPerfomed;
    }

    // Skips the limits that updatesChain keeps, so callers pass values from 0 to 1; rows not
    // listed keep their weight.
    static void setWeights(MarkovGajo& chain, int state,
                           const std::vector<std::pair<int, float>>& rows) {
        for (auto [row, weight] : rows)
            chain.learned(static_cast<std::size_t>(state))[static_cast<std::size_t>(row - 1)]
                .probabilidade = weight;
    }
};

TEST_F(MarkovGajoTest, CopiesTheTemplateWithItsWeightsAndSharesItsConditionLists) {
    MarkovGajo chain(&flags);
    EXPECT_EQ(chain.parent, &flags);
    EXPECT_EQ(chain.currentState, 0);
    EXPECT_EQ(chain.previousState, 0);
    EXPECT_EQ(chain.familiaridadeComEstadoMarkov, 0);
    ASSERT_EQ(chain.stateCount(), MarkovTemplate::stateList.size());
    for (std::size_t s = 0; s < chain.stateCount(); ++s) {
        const auto& own = chain.state(s);
        const Estado& source = *MarkovTemplate::stateList[s];
        EXPECT_EQ(own.id, source.id);
        EXPECT_EQ(own.tipo, source.tipo);
        EXPECT_EQ(own.titulo, source.titulo);
        ASSERT_EQ(chain.learned(s).size(), source.transicoes.size());
        for (std::size_t t = 0; t < source.transicoes.size(); ++t) {
            EXPECT_EQ(chain.row(s, t).destino, source.transicoes[t].destino);
            EXPECT_EQ(chain.learned(s)[t].probabilidade, source.transicoes[t].probabilidade);
            EXPECT_EQ(chain.learned(s)[t].numTimesPerfomed, 0);
            // Compares addresses, not contents: the chain holds the template's own list object.
            EXPECT_EQ(chain.row(s, t).condicao.get(), source.transicoes[t].condicao.get());
        }
    }
}

// Chains share what they copy of the template only while it is the same: one made after
// the template changed sees the change, and one made before keeps what it copied.
TEST_F(MarkovGajoTest, EachChainCopiesTheTemplateAsItStandsWhenMade) {
    MarkovGajo before(&flags);
    const auto far = std::make_shared<MarkovTemplate::Condicao>(
        MarkovTemplate::Condicao{MarkovTemplate::Sensor::longe});
    // Index 7 is row 8, the one a chain with nothing sensed takes from rest, so the edit sends the
    // two chains to different states.
    MarkovTemplate::stateList[0]->transicoes[7].destino = 5;
    MarkovTemplate::stateList[0]->transicoes[7].probabilidade = 0.75f;
    MarkovTemplate::stateList[2]->addTransition(4, far, 0.25f);
    MarkovGajo after(&flags);

    EXPECT_EQ(before.row(0, 7).destino, 3);
    EXPECT_EQ(after.row(0, 7).destino, 5);
    EXPECT_EQ(after.learned(0)[7].probabilidade, 0.75f);
    ASSERT_EQ(after.learned(2).size(), before.learned(2).size() + 1);
    EXPECT_EQ(after.row(2, before.learned(2).size()).condicao, far);
    EXPECT_EQ(after.row(3, 0).destino, before.row(3, 0).destino);
    // Only row 8 of rest holds: each goes where its own copy leads.
    EXPECT_EQ(before.processMarkovChoice(), 3);
    EXPECT_EQ(after.processMarkovChoice(), 5);
    EXPECT_EQ(after.learned(0)[7].numTimesPerfomed, 1);
    EXPECT_EQ(before.learned(0)[7].numTimesPerfomed, 1);

    MarkovGajo again(&flags);
    // The template has not changed since the second chain was made, so both use one shared state
    // object. The moves above forced no new copy, as use counts are kept apart from it.
    EXPECT_EQ(&again.state(0), &after.state(0));
    EXPECT_NE(&again.state(0), &before.state(0));
}

// State 0, where a chain starts, now names nothing, so both calls must return without indexing a
// state or drawing.
TEST_F(MarkovGajoTest, AChainOfAnEmptyTemplateHasNoStatesAndStaysPut) {
    MarkovTemplate::resetClassWide();
    MarkovGajo chain(&flags);
    EXPECT_EQ(chain.stateCount(), 0u);
    EXPECT_EQ(chain.processMarkovChoice(), 0);
    chain.updatesChain(0.5f);
    EXPECT_EQ(Random::drawCount(), 0u);
}

TEST_F(MarkovGajoTest, FreshChainWithNothingSensedWandersByTheLoneFarRow) {
    MarkovGajo chain(&flags);
    EXPECT_EQ(chain.processMarkovChoice(), 3);
    EXPECT_EQ(chain.currentState, 3);
    EXPECT_EQ(chain.previousState, 0);
    EXPECT_EQ(uses(chain, 0, 8), 1);
    EXPECT_EQ(chain.familiaridadeComEstadoMarkov, 1);
    EXPECT_EQ(Random::drawCount(), 0u);  // a single candidate is never a tie
}

TEST_F(MarkovGajoTest, FamiliarityIsTheUseCountOfTheRowTakenLast) {
    MarkovGajo chain(&flags);
    for (int tick = 1; tick <= 3; ++tick) {
        // A choice leaves the chain in state 3. Without this reset the second would use a row of
        // that state for the first time and give 1 instead of 2.
        chain.currentState = 0;
        chain.processMarkovChoice();
        EXPECT_EQ(chain.familiaridadeComEstadoMarkov, tick);
    }
    EXPECT_EQ(uses(chain, 0, 8), 3);
}

// Hungry with nothing near: rows 4 (to S2), 7 and 8 (to S3) of rest are eligible, all of
// weight 1/6. The first is taken outright; rows 7 and 8 each meet a tie and draw once.
TEST_F(MarkovGajoTest, EachTieTakesOneDrawAndFiveToNineTakesTheLaterRow) {
    struct Case {
        double row7Draw;
        double row8Draw;
        int expectedState;
        int expectedRow;
    };
    // Draws for rows 7 and 8, then the state and row expected. With {5, 4} row 7 replaces row 4
    // and row 8 is refused; with {4, 5} row 7 is refused and row 8 wins, reaching the same state,
    // so the use counts must tell them apart.
    const std::vector<Case> cases = {
        {4, 4, 2, 4}, {5, 4, 3, 7}, {4, 5, 3, 8}, {9, 9, 3, 8}, {0, 0, 2, 4}, {5, 0, 3, 7},
    };
    flags.bFome = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row7Draw) + " " + std::to_string(c.row8Draw));
        MarkovGajo chain(&flags);
        Random::initState(1);
        Random::script({c.row7Draw, c.row8Draw});
        EXPECT_EQ(chain.processMarkovChoice(), c.expectedState);
        EXPECT_EQ(Random::drawCount(), 2u);
        EXPECT_EQ(Random::scriptedLeft(), 0u);
        EXPECT_EQ(uses(chain, 0, c.expectedRow), 1);
        EXPECT_EQ(uses(chain, 0, 4) + uses(chain, 0, 7) + uses(chain, 0, 8), 1);
    }
}

TEST_F(MarkovGajoTest, AHeavierCandidateIsTakenWithoutADraw) {
    flags.bFome = true;
    MarkovGajo chain(&flags);
    // Row 4 leads with 0.1, row 7 replaces it with 0.5, and row 8 ties and draws 4, which keeps
    // row 7.
    setWeights(chain, 0, {{4, 0.1f}, {7, 0.5f}, {8, 0.5f}});
    Random::script({4});
    EXPECT_EQ(chain.processMarkovChoice(), 3);
    EXPECT_EQ(uses(chain, 0, 7), 1);
    EXPECT_EQ(Random::drawCount(), 1u);  // only row 8 tied

    MarkovGajo lighterLater(&flags);
    setWeights(lighterLater, 0, {{4, 0.5f}, {7, 0.1f}, {8, 0.1f}});
    EXPECT_EQ(lighterLater.processMarkovChoice(), 2);
    EXPECT_EQ(Random::drawCount(), 1u);
}

// Weight-0 candidates tie with "nothing chosen yet", so each draws.
TEST_F(MarkovGajoTest, WeightZeroCandidatesDrawAndMayBeChosen) {
    flags.bFome = true;
    MarkovGajo chain(&flags);
    chain.currentState = 3;
    setWeights(chain, 3, {{1, 0.0f}, {7, 0.0f}, {8, 0.0f}});
    // Row 1 loses on 4, row 7 wins on 5, row 8 loses on 4. Row 7 leads from state 3 back to it, so
    // current and previous state are equal.
    Random::script({4, 5, 4});
    EXPECT_EQ(chain.processMarkovChoice(), 3);
    EXPECT_EQ(Random::drawCount(), 3u);
    EXPECT_EQ(uses(chain, 3, 7), 1);
    EXPECT_EQ(chain.previousState, 3);
    EXPECT_EQ(chain.familiaridadeComEstadoMarkov, 1);
}

// Losing a tie against nothing leaves nothing chosen, so three losses end like a state with no
// eligible row. Values 2 and 7 differ from a fresh chain's, so a fall-back that reset them would
// show.
TEST_F(MarkovGajoTest, LosingEveryDrawFallsBackToRestAndTouchesNothingElse) {
    flags.bFome = true;
    MarkovGajo chain(&flags);
    chain.currentState = 3;
    chain.previousState = 2;
    chain.familiaridadeComEstadoMarkov = 7;
    setWeights(chain, 3, {{1, 0.0f}, {7, 0.0f}, {8, 0.0f}});
    auto before = weights(chain);
    Random::script({4, 4, 4});
    EXPECT_EQ(chain.processMarkovChoice(), 0);
    EXPECT_EQ(Random::drawCount(), 3u);
    EXPECT_EQ(chain.currentState, 0);
    EXPECT_EQ(chain.previousState, 2);
    EXPECT_EQ(chain.familiaridadeComEstadoMarkov, 7);
    for (std::size_t s = 0; s < chain.stateCount(); ++s) {
        for (const auto& own : chain.learned(s)) {
            EXPECT_EQ(own.numTimesPerfomed, 0);
        }
    }
    EXPECT_EQ(weights(chain), before);
}

TEST_F(MarkovGajoTest, NoEligibleTransitionFallsBackToRestWithoutDrawing) {
    struct Case {
        int state;
        const char* why;
    };
    // Mating, attacking and emergency each have a single way out that fails here.
    for (Case c : {Case{7, "not interacting unset"}, Case{11, "not interacting unset"},
                   Case{12, "no emergency"}}) {
        SCOPED_TRACE(c.why);
        MarkovGajo chain(&flags);
        chain.currentState = c.state;
        chain.previousState = 5;
        chain.familiaridadeComEstadoMarkov = 4;
        EXPECT_EQ(chain.processMarkovChoice(), 0);
        EXPECT_EQ(chain.previousState, 5);
        EXPECT_EQ(chain.familiaridadeComEstadoMarkov, 4);
    }
    EXPECT_EQ(Random::drawCount(), 0u);
}

// Unlike a state with no eligible row, a number outside the table does not lead back to rest.
TEST_F(MarkovGajoTest, AStateNumberNamingNoStateChangesNothing) {
    MarkovGajo chain(&flags);
    chain.currentState = 99;
    auto before = weights(chain);
    EXPECT_EQ(chain.processMarkovChoice(), 99);
    chain.updatesChain(0.5f);
    EXPECT_EQ(chain.currentState, 99);
    EXPECT_EQ(chain.previousState, 0);
    EXPECT_EQ(weights(chain), before);
    EXPECT_EQ(Random::drawCount(), 0u);
}

// One draw settles each trial. Over 20000 trials the share's standard deviation is about 0.0035,
// so 0.02 leaves ample room.
TEST_F(MarkovGajoTest, TwoEqualCandidatesSplitEvenly) {
    flags.bInteract = true;
    flags.bNInteract = true;  // courtship rows 1 (to S3) and 3 (to S7) both hold
    MarkovGajo chain(&flags);
    Random::initState(20240611);
    constexpr int kTrials = 20000;
    for (int i = 0; i < kTrials; ++i) {
        chain.currentState = 5;
        chain.processMarkovChoice();
    }
    EXPECT_EQ(uses(chain, 5, 1) + uses(chain, 5, 3), kTrials);
    EXPECT_NEAR(uses(chain, 5, 3) / double(kTrials), 0.5, 0.02);
    EXPECT_NEAR(uses(chain, 5, 1) / double(kTrials), 0.5, 0.02);
}

// Ties are settled in row order, so the split is uneven: row 4 must survive two draws (1/2 of
// 1/2), row 7 must win one and survive one (1/4), and row 8 needs to win just the last (1/2).
TEST_F(MarkovGajoTest, ThreeEqualCandidatesSplitAQuarterAQuarterAndAHalf) {
    flags.bFome = true;
    MarkovGajo chain(&flags);
    Random::initState(7);
    constexpr int kTrials = 20000;
    for (int i = 0; i < kTrials; ++i) {
        chain.currentState = 0;
        chain.processMarkovChoice();
    }
    EXPECT_EQ(uses(chain, 0, 4) + uses(chain, 0, 7) + uses(chain, 0, 8), kTrials);
    EXPECT_NEAR(uses(chain, 0, 4) / double(kTrials), 0.25, 0.02);
    EXPECT_NEAR(uses(chain, 0, 7) / double(kTrials), 0.25, 0.02);
    EXPECT_NEAR(uses(chain, 0, 8) / double(kTrials), 0.5, 0.02);
}

// The gain goes to the first row of the previous state that leads to the current one, even when
// another was taken. The chain left rest by row 8, but row 5 is the first leading to 3, so it
// rises from 1/6 to 1/6 + 0.5 = 2/3.
TEST_F(MarkovGajoTest, LearningRaisesTheFirstWayInAndSpreadsTheLossOverTheOthers) {
    MarkovGajo chain(&flags);
    ASSERT_EQ(chain.processMarkovChoice(), 3);  // by row 8 of rest
    auto before = weights(chain);
    chain.updatesChain(0.5f);

    // (state, row) of the eleven other ways into S3-Wander.
    const std::set<std::pair<int, int>> weakened = {{3, 5}, {3, 6}, {3, 7}, {3, 8},  {3, 9}, {5, 1},
                                                    {6, 1}, {7, 1}, {9, 1}, {10, 1}, {11, 1}};
    // The gain is split over the eleven rows leading to state 3 from states other than rest, about
    // 0.045 each. Rows 6 to 9 of rest lead there too but keep their weight.
    const float loss = 0.5f / 11.0f;
    for (std::size_t s = 0; s < chain.stateCount(); ++s) {
        const auto transitions = chain.learned(s);
        for (std::size_t t = 0; t < transitions.size(); ++t) {
            const int state = static_cast<int>(s);
            const int row = static_cast<int>(t) + 1;
            SCOPED_TRACE("state " + std::to_string(state) + " row " + std::to_string(row));
            const float was = before[s][t];
            if (state == 0 && row == 5) {
                EXPECT_FLOAT_EQ(transitions[t].probabilidade, 2.0f / 3.0f);
            } else if (weakened.count({state, row})) {
                EXPECT_FLOAT_EQ(transitions[t].probabilidade, was - loss);
            } else {
                EXPECT_EQ(transitions[t].probabilidade, was);
            }
        }
    }
    EXPECT_FLOAT_EQ(chain.learned(0)[7].probabilidade, 1.0f / 6.0f);
}

TEST_F(MarkovGajoTest, LearnedWeightsStayBetweenZeroAndOne) {
    MarkovGajo chain(&flags);
    chain.processMarkovChoice();
    chain.updatesChain(11.0f);  // each of the eleven loses 1
    // 1/6 + 11 is cut to 1. Row 1 of state 7 falls from 1 to exactly 0; row 8 of state 3 would
    // fall below 0 and is cut to 0.
    EXPECT_EQ(chain.learned(0)[4].probabilidade, 1.0f);
    EXPECT_EQ(chain.learned(7)[0].probabilidade, 0.0f);
    EXPECT_EQ(chain.learned(3)[7].probabilidade, 0.0f);

    MarkovGajo other(&flags);
    other.processMarkovChoice();
    other.updatesChain(0.9f);
    other.updatesChain(0.9f);
    EXPECT_EQ(other.learned(0)[4].probabilidade, 1.0f);
}

// The fall-back keeps previous state 5 and sets the current one to 0. No row of the table leads to
// state 0, so there is no way in to strengthen or weaken.
TEST_F(MarkovGajoTest, NothingIsLearnedAfterAFallBackToRest) {
    MarkovGajo chain(&flags);
    chain.currentState = 7;
    chain.previousState = 5;
    ASSERT_EQ(chain.processMarkovChoice(), 0);
    auto before = weights(chain);
    chain.updatesChain(0.5f);
    EXPECT_EQ(weights(chain), before);
}

// Both chains come from one template, so a weight written into shared data would show in the
// second chain or in row 5 of the template, the row learning raises.
TEST_F(MarkovGajoTest, LearningIsTheCitizensOwn) {
    MarkovGajo learner(&flags);
    MarkovGajo bystander(&flags);
    auto untouched = weights(bystander);
    learner.processMarkovChoice();
    learner.updatesChain(0.5f);
    EXPECT_EQ(weights(bystander), untouched);
    EXPECT_FLOAT_EQ(MarkovTemplate::stateList[0]->transicoes[4].probabilidade, 1.0f / 6.0f);
}

// die drops the chain's pointer and states but must leave the condition lists filled, as the
// template and other chains read the same objects. Estado::die does empty them.
TEST_F(MarkovGajoTest, TearingDownLeavesTheTemplateAndOtherChainsAlone) {
    auto gone = std::make_unique<MarkovGajo>(&flags);
    MarkovGajo stays(&flags);
    gone->die();
    EXPECT_EQ(gone->parent, nullptr);
    EXPECT_EQ(gone->stateCount(), 0u);
    EXPECT_EQ(gone->processMarkovChoice(), 0);
    gone.reset();

    EXPECT_EQ(MarkovTemplate::stateList[0]->transicoes[0].getCondicaoAsString(), "ht,hu,longe,");
    for (std::size_t s = 0; s < stays.stateCount(); ++s) {
        for (std::size_t t = 0; t < stays.learned(s).size(); ++t) {
            const auto& mine = stays.row(s, t);
            const auto& source = MarkovTemplate::stateList[s]->transicoes[t];
            EXPECT_EQ(mine.condicao.get(), source.condicao.get());
            EXPECT_FALSE(source.condicao->empty());
        }
    }
    EXPECT_EQ(stays.processMarkovChoice(), 3);
}

TEST_F(MarkovGajoTest, DumpPrefixesEveryTransitionLine) {
    MarkovGajo chain(&flags);
    chain.showInternalMarkov();
    auto lines = Debug::capturedTexts(LogLevel::Log);
    // 74 transitions and two framing lines. States 0 to 4 hold 54 rows, so entry 55 is row 1 of
    // state 5, printed as origin, destination and sensor names run together.
    ASSERT_EQ(lines.size(), 76u);
    EXPECT_EQ(lines.front(), "---------------Inicio---------------------------------------");
    EXPECT_EQ(lines[1], "Markov Gajo 0 1 hthulonge");
    EXPECT_EQ(lines[55], "Markov Gajo 5 3 n_interact");
    EXPECT_EQ(lines.back(), "---------------Carregou---------------------------------------");
}

}  // namespace
}  // namespace crowd
