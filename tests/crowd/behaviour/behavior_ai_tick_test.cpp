// The decision engine's tick and its two sensing steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "behaviour_scene.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/behaviour/estado.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/population/global.hpp"

namespace crowd {
namespace {

using platform::Vector3;
using State = GajoCitizen::GajoState;

// Fixture for driving one citizen's engine by hand. Some tests call processBehavior for a whole
// tick; the others call only the two sensing steps, scanNeighbourhood and then accessesSituation.
// That order matters, because the second step derives its flags from the partners and distances
// that the first one stored. The two helpers below remove what would make a tick's outcome vary:
// the choice of the next state, and the urgency that enters the reward.
class BehaviorAITickTest : public test_support::BehaviourScene {
  protected:
    // A chain of four states in which state 0 leads only to state 3, unconditionally, with
    // a small weight; state 1 also leads into 3, at full weight, so it takes the loss.
    static void wanderingChain(BehaviorAI& e) {
        MarkovTemplate::StateList states;
        for (std::size_t i = 0; i < 4; ++i) {
            // The ids equal the positions in the list, so destino 3 means the same state whether
            // it is looked up by id or by index.
            states.push_back(std::make_unique<Estado>());
            states.back()->id = static_cast<std::int32_t>(i);
        }
        // One transition object is reused, since push_back stores a copy each time. The result is
        // 0 to 3 at 0.05, 1 to 3 at 1.0 and 3 to 0 at 1.0; state 2 gets no way out.
        Estado::Transicao t;
        t.destino = 3;
        t.probabilidade = 0.05f;
        states[0]->transicoes.push_back(t);
        t.probabilidade = 1.0f;
        states[1]->transicoes.push_back(t);
        t.destino = 0;
        states[3]->transicoes.push_back(t);
        // The parent is read from the old chain while the argument list is evaluated, before the
        // assignment destroys that chain. The new chain therefore still points back to the same
        // engine.
        e.myMarkov = std::make_unique<MarkovGajo>(e.myMarkov->parent, states);
    }

    // Urgency vanishes: both stores lie a thousand thresholds above their thresholds.
    static void noUrgency(GajoCitizen& c) {
        // With the thresholds below, each store is at 1000 times its threshold (1.0e6 / 1000),
        // which makes the urgency term of the appraisal negligible.
        c.metabolism->energy = 1.0e6f;
        c.metabolism->connectedness = 1.0e6f;
        c.metabolism->gajoFomeEnergyThereshold = 1000.0f;
        c.metabolism->connectednessLevelForSuccessThreshold = 1000.0f;
    }
};

// Checks the state an engine has before its first tick, and that the parts it is built from refer
// back to the same citizen and engine.
TEST_F(BehaviorAITickTest, ConstructionAttachesTheDispatcherAndStartsTheLoopOnTheCitizen) {
    GajoCitizen& c = citizen({0, 0, 0});
    BehaviorAI& e = engine(c);
    EXPECT_EQ(e.owner(), &c);
    // The values that mean "nothing yet" differ by field: 255 for the last action, -1 for the
    // performed action and the previous partner, and 999999 for the distances. Code that tests for
    // them has to use the matching one.
    EXPECT_EQ(e.lastActionPerformed, 255);
    EXPECT_EQ(e.actionPerformed, -1);
    EXPECT_EQ(e.previousPartnerID, -1);
    EXPECT_FLOAT_EQ(e.dispatcherSpeed, 0.09f);
    EXPECT_FLOAT_EQ(e.distanceToClosestPrey, 999999.0f);
    EXPECT_FLOAT_EQ(e.distanceToClosestMate, 999999.0f);
    EXPECT_FLOAT_EQ(e.distanceToClosestProdutor, 999999.0f);
    EXPECT_TRUE(e.debugString.empty());
    EXPECT_FALSE(e.bEmergency);
    ASSERT_NE(e.actions, nullptr);
    EXPECT_EQ(e.actions->owner(), &c);
    ASSERT_NE(e.actions->myanimations, nullptr);
    ASSERT_NE(e.myMarkov, nullptr);
    EXPECT_EQ(e.myMarkov->parent, &e);
    ASSERT_NE(e.rewards, nullptr);
    // The rewards work on the very handler that Interacao() returns, so both see the same
    // interaction state.
    EXPECT_EQ(e.rewards->_interaction, e.Interacao());

    Dispatcher* d = c.gameObject().getComponent<Dispatcher>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(e.dispatcher.get(), d);
    EXPECT_EQ(d->owner(), &c);
    EXPECT_EQ(c.iEstado, State::VIVO);
    EXPECT_TRUE(c.gameObject().activeSelf());
    EXPECT_TRUE(e.dispatcherRoutine.running());
    // The loop runs on the citizen: stopping the citizen's routines ends it.
    c.stopAllRoutines();
    // Stopping goes through the citizen and not through the engine, which shows who owns the
    // routine: whatever stops the citizen's routines also stops its decisions.
    EXPECT_FALSE(e.dispatcherRoutine.running());
}

// Runs one complete tick and checks a trace of each stage: metabolism, sensing, choice, action,
// reward, emotional update and snapshot.
TEST_F(BehaviorAITickTest, ATickSensesChoosesActsLearnsAndRecords) {
    GajoCitizen& c = citizen({0, 0, 0});
    GajoCitizen& other = citizen({2, 0, 0});
    BehaviorAI& e = engine(c);
    // From state 0 the only transition leads to 3, so the chosen action is known in advance in
    // spite of its small weight.
    wanderingChain(e);
    c.metabolism->chemicals = {1.0f, 2.0f, 4.0f};
    // A value other than zero, so that the check for 0 after the tick proves that the tick clears
    // this gain once it has been used.
    memory(c).ganhoTradingOrSocializing = 3.0f;
    const float digestionBefore = c.metabolism->digestionTime;

    e.processBehavior();

    EXPECT_NE(c.metabolism->digestionTime, digestionBefore);  // the metabolic step ran
    EXPECT_EQ(e.closestMate.get(), &other);                   // sensing ran
    EXPECT_TRUE(e.bMateExists);
    EXPECT_EQ(e.actionPerformed, 3);  // the chain chose
    EXPECT_EQ(e.lastActionPerformed, 3);
    EXPECT_EQ(e.myMarkov->currentState, 3);
    EXPECT_FLOAT_EQ(e.valueRet, -0.01f);  // the wander row was performed
    EXPECT_FLOAT_EQ(e.reward, e.rewards->rTotal);
    EXPECT_EQ(e.time, 1);  // one emotional update
    EXPECT_EQ(e.snapshot.action, "Wander");
    EXPECT_EQ(e.snapshot.actionPerformed, 3);
    EXPECT_FLOAT_EQ(memory(c).ganhoTradingOrSocializing, 0.0f);
    // Compared with the sum of the chemicals as they stand after the tick, not with 1 + 2 + 4 = 7,
    // because the metabolic step may have changed them before the level was taken.
    EXPECT_FLOAT_EQ(e.levelOfResources, c.metabolism->chemicals[0] + c.metabolism->chemicals[1] +
                                            c.metabolism->chemicals[2]);
}

// The cap applies from ten upwards and then yields nine, while anything below ten passes
// unchanged. The reward is thus not monotonic: an appraisal of 9.99 is handed on as 9.99, but one
// of 10 as 9.
TEST_F(BehaviorAITickTest, TheRewardHandedToTheChainIsCappedAtNine) {
    // The wander row leaves the motivation at 1/100 and no urgency: the appraisal is
    // 0.0025 plus the carried bonus.
    const float base = 0.01f * 0.25f + 0.0f * 0.25f;
    // Subtracting in float may miss the value whose sum with base rounds to exactly 10. The two
    // loops step through neighbouring floats, first up and then down, until the sum fits; the
    // assertion after them stops the test if no such value was reached, as the boundary case would
    // then prove nothing.
    float exactlyTen = 10.0f - base;
    while (base + exactlyTen < 10.0f) exactlyTen = std::nextafter(exactlyTen, 20.0f);
    while (base + exactlyTen > 10.0f) exactlyTen = std::nextafter(exactlyTen, 0.0f);
    ASSERT_EQ(base + exactlyTen, 10.0f);

    struct Case {
        float bonus;
        float reward;
        const char* what;
    };
    const Case cases[] = {
        {50.0f, 9.0f, "far above ten"},
        {exactlyTen, 9.0f, "exactly ten"},
        {9.99f - base, base + (9.99f - base), "just below ten"},
        {0.0f, base, "no bonus"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new citizen for each case, so that the weights start from 0.05 and 1.0 again and carry
        // nothing learned in the case before.
        GajoCitizen& c = citizen({0, 0, 0});
        noUrgency(c);
        BehaviorAI& e = engine(c);
        wanderingChain(e);
        // The bonus carried over from the previous action is the free term of the appraisal: 50
        // gives 50.0025 and is capped, 0 leaves just 0.0025.
        e.sucessoAccaoAnterior = k.bonus;
        e.processBehavior();
        EXPECT_FLOAT_EQ(e.reward, k.reward);
        // The transition taken gains a tenth of the reward and is held at 1. A reward of 9 gives
        // 0.05 + 0.9 = 0.95; 9.99 would give 1.049 and ends at 1.
        EXPECT_FLOAT_EQ(e.myMarkov->learned(0)[0].probabilidade,
                        std::min(1.0f, 0.05f + k.reward / 10.0f));
        // The other way into state 3 loses the same tenth although it was not taken: a reward of 9
        // leaves 1 - 0.9 = 0.1.
        EXPECT_FLOAT_EQ(e.myMarkov->learned(1)[0].probabilidade,
                        1.0f - k.reward / 10.0f);
    }
}

// For a citizen that is not VIVO the tick skips everything except the snapshot. A living neighbour
// stands 2 m away and a gain of 3 is waiting, so a search or a learning step that still ran would
// show up in the checks.
TEST_F(BehaviorAITickTest, ADeadCitizensTickOnlyRecordsItsSnapshot) {
    GajoCitizen& c = citizen({3, 0, 1});
    citizen({1, 0, 1});
    BehaviorAI& e = engine(c);
    wanderingChain(e);
    c.iEstado = State::ZOMBIE;
    memory(c).ganhoTradingOrSocializing = 3.0f;
    const float energy = c.metabolism->energy;
    const float digestion = c.metabolism->digestionTime;

    e.processBehavior();

    EXPECT_FLOAT_EQ(c.metabolism->energy, energy);
    EXPECT_FLOAT_EQ(c.metabolism->digestionTime, digestion);
    EXPECT_FALSE(e.closestMate);
    EXPECT_FALSE(e.bMateExists);
    EXPECT_EQ(e.actionPerformed, -1);
    EXPECT_EQ(e.lastActionPerformed, 255);
    EXPECT_EQ(e.myMarkov->currentState, 0);
    EXPECT_EQ(e.time, 0);
    EXPECT_FLOAT_EQ(memory(c).ganhoTradingOrSocializing, 3.0f);
    // The snapshot is still refreshed, with the new state and position. Its action reads "Move"
    // here, while actionPerformed is still -1.
    EXPECT_EQ(e.snapshot.iEstado, State::ZOMBIE);
    EXPECT_EQ(e.snapshot.action, "Move");
    EXPECT_EQ(e.snapshot.position, c.transform().position());
}

// --- nearest-partner search -----------------------------------------------------------

TEST_F(BehaviorAITickTest, GeneTests) {
    struct Case {
        std::array<int, 6> own;    // genes 10 to 15
        std::array<int, 6> other;  // genes 10 to 15
        bool prey;
        bool mate;
        const char* what;
    };
    // The prey test goes across, own genes 13 to 15 against the other's 10 to 12, and one equal
    // pair is enough. The mate test compares 13 to 15 with the same genes of the other: 13 and 15
    // alike suffice when 14 differs, 13 alone does not. Equality is all that counts, so two zeros
    // match as well.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, true, true, "zero genes match"},
        {{0, 0, 0, 1, 1, 1}, {0, 0, 1, 0, 0, 0}, true, false, "only gene 15 against 12"},
        {{0, 0, 0, 1, 1, 0}, {1, 0, 0, 0, 0, 1}, true, false, "only gene 13 against 10"},
        {{0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 0, 1}, false, true, "mate on 13 and 15, not 14"},
        {{0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 0, 0}, false, false, "mate only on 13"},
        {{1, 1, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0}, false, true, "all three wanted genes alike"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Genome own = DNA::emptyGenome();
        Genome other = DNA::emptyGenome();
        for (std::size_t i = 0; i < 6; ++i) {
            (*own)[10 + i] = k.own[i];
            (*other)[10 + i] = k.other[i];
        }
        EXPECT_EQ(BehaviorAI::isPrey(own, other), k.prey);
        EXPECT_EQ(BehaviorAI::isMate(own, other), k.mate);
    }
    // A missing genome on either side gives false instead of being dereferenced.
    EXPECT_FALSE(BehaviorAI::isPrey(nullptr, DNA::emptyGenome()));
    EXPECT_FALSE(BehaviorAI::isMate(DNA::emptyGenome(), nullptr));
}

// Three kinds of registry entry must not become partners: a dead citizen, one already interacting
// and an empty slot. Together with the owner itself they fill the registry.
TEST_F(BehaviorAITickTest, AloneInTheRegistryNothingIsFound) {
    GajoCitizen& c = citizen({0, 0, 0});
    GajoCitizen& dead = citizen({1, 0, 0});
    GajoCitizen& linked = citizen({2, 0, 0});
    dead.iEstado = State::ZOMBIE;
    handler(linked).isInteracting = true;
    CitizenFactory::listaGajos.emplace_back(nullptr);  // a removed citizen's slot
    BehaviorAI& e = engine(c);
    // Without these leftovers the test could not tell a search that resets its results from one
    // that merely finds nothing.
    e.closestMate = &linked;  // left from an earlier tick
    e.distanceToClosestMate = 2.0f;

    e.scanNeighbourhood();
    e.accessesSituation();

    EXPECT_FALSE(e.closestPrey);
    EXPECT_FALSE(e.closestMate);
    EXPECT_FALSE(e.closestProdutor);
    EXPECT_FLOAT_EQ(e.distanceToClosestPrey, 999999.0f);
    EXPECT_FLOAT_EQ(e.distanceToClosestMate, 999999.0f);
    EXPECT_FLOAT_EQ(e.distanceToClosestProdutor, 999999.0f);
    EXPECT_FALSE(e.bPreyExists);
    EXPECT_FALSE(e.bMateExists);
    // The linked citizen still counts as a neighbour; the dead one does not.
    EXPECT_EQ(c.bInteractingNeighbours, 1);
    // The linked citizen at 2 m lies inside both count ranges, 4.1 and 5.25. Being busy rules it
    // out as a partner but not as a neighbour.
    EXPECT_EQ(c.bNumNeighbours, 1);
}

// The distances are 6, 3, 3 and 5 in order of creation. The one at 6 comes first so that it has to
// be replaced, and the second one at 3 must not displace the first.
TEST_F(BehaviorAITickTest, NearestFirstInRegistryOrderWithTheNeighbourCounts) {
    GajoCitizen& c = citizen({0, 0, 0});
    GajoCitizen& far = citizen({0, 0, 6});
    GajoCitizen& first = citizen({3, 0, 0});
    GajoCitizen& tie = citizen({-3, 0, 0});
    GajoCitizen& fiveAway = citizen({0, 0, -5});
    (void)far;
    (void)tie;
    (void)fiveAway;
    BehaviorAI& e = engine(c);

    e.scanNeighbourhood();

    // Strictly nearer replaces, so of two at the same distance the earlier one stays.
    EXPECT_EQ(e.closestPrey.get(), &first);
    EXPECT_EQ(e.closestMate.get(), &first);
    EXPECT_FLOAT_EQ(e.distanceToClosestPrey, 3.0f);
    EXPECT_FLOAT_EQ(e.distanceToClosestMate, 3.0f);
    // Both citizens at 3 m are below 4.1. The wider range of the next line adds the one at 5 m,
    // and the one at 6 m is outside both.
    EXPECT_EQ(c.bInteractingNeighbours, 2);  // nearer than 3.1 + 1
    EXPECT_EQ(c.bNumNeighbours, 3);          // nearer than 5.25
}

// The nearest citizen, at 1 m, passes neither test: it carries none of the wanted genes and shares
// only gene 13. Distance therefore ranks only those that pass, and prey and mate are ranked
// separately.
TEST_F(BehaviorAITickTest, PreyAndMateAreChosenByTheirOwnGeneTests) {
    GajoCitizen& c = citizen({0, 0, 0}, {0, 0, 0, 1, 1, 1});
    GajoCitizen& prey = citizen({2, 0, 0}, {0, 0, 1, 0, 0, 0});  // only gene 15 against 12
    GajoCitizen& mate = citizen({4, 0, 0}, {0, 0, 0, 1, 0, 1});  // genes 13 and 15
    citizen({1, 0, 0}, {0, 0, 0, 1, 0, 0});                      // neither
    BehaviorAI& e = engine(c);

    e.scanNeighbourhood();

    EXPECT_EQ(e.closestPrey.get(), &prey);
    EXPECT_FLOAT_EQ(e.distanceToClosestPrey, 2.0f);
    EXPECT_EQ(e.closestMate.get(), &mate);
    EXPECT_FLOAT_EQ(e.distanceToClosestMate, 4.0f);
}

// The worker at 1 m fails the gene test, so the one at 5 m wins over it and over the matching one
// at 6 m. The empty slot between them must be skipped without ending the search.
TEST_F(BehaviorAITickTest, TheClosestProducerPassesTheProducerGeneTest) {
    GajoCitizen& c = citizen({0, 0, 0}, {0, 0, 0, 1, 1, 1});
    worker({1, 0, 0}, {0, 0, 0});  // sells nothing the citizen wants
    GajoWorker& baker = worker({5, 0, 0}, {0, 1, 0});
    CitizenFactory::listaProdutores.emplace_back(nullptr);
    worker({6, 0, 0}, {1, 0, 0});
    BehaviorAI& e = engine(c);

    e.scanNeighbourhood();

    EXPECT_EQ(e.closestProdutor.get(), &baker);
    EXPECT_FLOAT_EQ(e.distanceToClosestProdutor, 5.0f);
}

// Agent radius 0.5: the crowd circle has a radius of 2.5 around the chosen partner. The
// owner's mate sits at 10 with `near` persons of the people's layer around it.
class CrowdedMateTest : public BehaviorAITickTest {
  protected:
    // Sets the scene and runs the search. The mate counts towards its own crowd, so `near` persons
    // make near + 1, and an owner closer than 2.5 to the mate adds one more. The mate is given up
    // when the count exceeds five.
    void build(int near, bool offLayerToo, bool compatibleOutside, float ownerAt = 0.0f) {
        owner = &citizen({ownerAt, 0, 0}, {0, 0, 0, 0, 0, 0});
        mate = &citizen({10, 0, 0}, {1, 1, 1, 0, 0, 0});  // mate, not prey
        // The farthest of five stands at (11.5, 0.5), about 1.58 from the mate, so all of them are
        // inside the circle of 2.5.
        for (int i = 0; i < near; ++i) person({10.0f + 0.3f * static_cast<float>(i + 1), 0, 0.5f});
        if (offLayerToo) person({10, 0, 1}, false);
        if (compatibleOutside) {
            citizen({-20, 0, 0}, {1, 1, 1, 0, 0, 0});
            outside = &citizen({-12, 0, 0}, {1, 1, 1, 0, 0, 0});  // the last one seen
        }
        citizen({-14, 0, 0}, {1, 1, 1, 1, 1, 1});  // neither mate nor prey
        person({-16, 0, 0});                       // a person, not a citizen
        engine(*owner).scanNeighbourhood();
    }

    GajoCitizen* owner = nullptr;
    GajoCitizen* mate = nullptr;
    GajoCitizen* outside = nullptr;
};

// Four persons and the mate make five, which is still allowed. The person off the layer would be
// the sixth if the layer were ignored.
TEST_F(CrowdedMateTest, FiveOnTheLayerAndOneOffItKeepTheMate) {
    build(4, true, true);
    EXPECT_EQ(engine(*owner).closestMate.get(), mate);
}

TEST_F(CrowdedMateTest, SixReplaceItByTheLastCompatibleCitizenOutside) {
    build(5, false, true);
    EXPECT_EQ(engine(*owner).closestMate.get(), outside);
    // Only the partner is exchanged. The replacement stands 12 m from the owner, yet the stored
    // distance remains that of the mate given up, so the two need not belong together after a
    // trade.
    EXPECT_FLOAT_EQ(engine(*owner).distanceToClosestMate, 10.0f);  // the first one's distance
}

// The alternative is not checked against the owner: outside the circle, the owner itself
// is the one compatible citizen left.
TEST_F(CrowdedMateTest, SixWithNobodyElseCompatibleOutsideFallBackOnTheOwnerItself) {
    // The owner is 10 m from the mate and so outside the circle, and its genes match themselves.
    // The citizen at -14 fails the mate test and the person at -16 has no genes to compare.
    build(5, false, false);
    EXPECT_EQ(engine(*owner).closestMate.get(), owner);
}

// At 9 the owner stands 1 m from the mate and is counted in the crowd: four persons, the mate and
// the owner make six. Being inside the circle, it cannot be the alternative either, so the partner
// becomes null while the distance stays at 1.
TEST_F(CrowdedMateTest, SixWithTheOwnerAmongThemAndNobodyCompatibleOutsideLeaveNoMate) {
    build(4, false, false, 9.0f);
    EXPECT_FALSE(engine(*owner).closestMate);
    EXPECT_FLOAT_EQ(engine(*owner).distanceToClosestMate, 1.0f);
}

// Prey and `before` are both 10 m away, and the earlier one is chosen first. Five persons up to
// 2.0 from it plus the prey itself make six, so it is traded. The replacement is the last match
// outside the circle, at 20 m, and not the nearer one at 10 m.
TEST_F(BehaviorAITickTest, ACrowdedPreyIsTradedToo) {
    GajoCitizen& c = citizen({0, 0, 0}, {0, 0, 0, 1, 1, 1});
    GajoCitizen& prey = citizen({10, 0, 0}, {1, 0, 0, 0, 0, 0});  // prey on gene 13/10
    for (int i = 0; i < 5; ++i) person({10, 0, 0.4f * static_cast<float>(i + 1)});
    GajoCitizen& before = citizen({-10, 0, 0}, {0, 1, 0, 0, 0, 0});
    GajoCitizen& last = citizen({-20, 0, 0}, {0, 0, 1, 0, 0, 0});
    (void)prey;
    (void)before;
    BehaviorAI& e = engine(c);

    e.scanNeighbourhood();

    EXPECT_EQ(e.closestPrey.get(), &last);
    EXPECT_FLOAT_EQ(e.distanceToClosestPrey, 10.0f);
}

// --- sensing flags ----------------------------------------------------------------------

TEST_F(BehaviorAITickTest, HungerAndHeatCompareTheStoresWithTheirThresholds) {
    // A flag is set only when the store is strictly below its threshold: 29 is hungry, 30 is not,
    // and a negative store still counts as low. The cases share one engine, so each call must also
    // clear flags left by the previous case.
    struct Case {
        float energy;
        float connectedness;
        bool fome;
        bool heat;
    };
    const Case cases[] = {{29.0f, 31.0f, true, false},
                          {30.0f, 30.0f, false, false},
                          {31.0f, 29.9f, false, true},
                          {-1.0f, 0.0f, true, true}};
    GajoCitizen& c = citizen({0, 0, 0});
    BehaviorAI& e = engine(c);
    for (const Case& k : cases) {
        c.metabolism->energy = k.energy;
        c.metabolism->connectedness = k.connectedness;
        e.accessesSituation();
        EXPECT_EQ(e.bFome, k.fome) << k.energy;
        EXPECT_EQ(e.bHeat, k.heat) << k.connectedness;
    }
}

// A near mate alone decides whether the situation counts as known, even when the prey says
// otherwise. The prey is consulted only when the mate is out of range.
TEST_F(BehaviorAITickTest, TheNearMateDecidesKnownOverTheNearPreyOverTheNearProducer) {
    // Owner wants resources 0 and 1; the prey carries 0 and is no mate; the mate is no prey.
    GajoCitizen& c = citizen({0, 0, 0}, {0, 0, 0, 1, 1, 0});
    GajoCitizen& prey = citizen({1, 0, 0}, {1, 0, 0, 0, 0, 1});
    GajoCitizen& mate = citizen({0, 0, 2}, {0, 0, 1, 1, 1, 1});
    BehaviorAI& e = engine(c);
    e.scanNeighbourhood();
    ASSERT_EQ(e.closestPrey.get(), &prey);
    ASSERT_EQ(e.closestMate.get(), &mate);
    // The prey stands at 1 m, so this precondition keeps it near in all the cases; only the mate's
    // nearness and the memory vary.
    ASSERT_LT(1.0f, handler(c).interactingDistance_max);

    struct Case {
        bool preyKnown;
        bool mateKnown;
        bool mateNear;
        bool conhecido;
        const char* what;
    };
    const Case cases[] = {
        {false, true, true, true, "remembered mate, stranger prey"},
        {true, false, true, false, "stranger mate, remembered prey"},
        {true, false, false, true, "remembered prey, mate too far"},
        {false, false, false, false, "stranger prey alone"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Emptied for every case, or a partner remembered earlier would still be known.
        memory(c).listOfInteractionPartners.clear();
        if (k.preyKnown) remember(c, prey);
        if (k.mateKnown) remember(c, mate);
        // The mate's nearness is judged by the reproductive distance and not by the handler's
        // break-off distance: with the mate at 2 m, 3.1 makes it near and 1.5 does not.
        c.reproductiveDistance = k.mateNear ? 3.1f : 1.5f;
        e.accessesSituation();
        EXPECT_TRUE(e.bPertoPrey);
        EXPECT_TRUE(e.bPreyExists);
        EXPECT_TRUE(e.bMateExists);
        EXPECT_EQ(e.bPertoMate, k.mateNear);
        EXPECT_EQ(e.bConhecido, k.conhecido);
        EXPECT_EQ(e.bDesconhecido, !k.conhecido);
    }
}

TEST_F(BehaviorAITickTest, ANearProducerCountsAsKnownAndNotInteracting) {
    GajoCitizen& c = citizen({0, 0, 0}, {0, 0, 0, 1, 1, 1});
    worker({1, 0, 0}, {0, 1, 0});
    BehaviorAI& e = engine(c);
    e.scanNeighbourhood();

    e.myMarkov->currentState = 5;  // an interaction state
    e.accessesSituation();
    EXPECT_TRUE(e.bProdutorExists);
    EXPECT_TRUE(e.bPertoProdutor);
    EXPECT_TRUE(e.bConhecido);
    EXPECT_FALSE(e.bDesconhecido);
    EXPECT_TRUE(e.bInteract);
    EXPECT_TRUE(e.bNInteract);  // both at once near a producer
    EXPECT_TRUE(e.hasProdutores);

    // The search is not repeated, so the producer found before is still stored. The global switch
    // alone must suppress it, and with it the known and not-interacting flags that came from its
    // nearness.
    Global::hasProdutores = false;
    e.accessesSituation();
    EXPECT_FALSE(e.bProdutorExists);
    EXPECT_FALSE(e.bPertoProdutor);
    EXPECT_FALSE(e.bConhecido);
    EXPECT_FALSE(e.bNInteract);
    EXPECT_FALSE(e.hasProdutores);  // what the chain's conditions read
}

// Prey and worker are placed on an axis at exactly the limit. Both exist but neither is near, and
// with nobody near the situation is neither known nor unknown, so the two flags are not always
// opposites.
TEST_F(BehaviorAITickTest, NearMeansStrictlyCloserThanTheBreakOffDistance) {
    GajoCitizen& c = citizen({0, 0, 0}, {0, 0, 0, 1, 1, 1});
    const float max = handler(c).interactingDistance_max;
    ASSERT_GT(max, 0.0f);
    GajoCitizen& prey = citizen({max, 0, 0}, {0, 0, 1, 0, 0, 0});
    worker({0, 0, max}, {0, 0, 1});
    (void)prey;
    BehaviorAI& e = engine(c);
    e.scanNeighbourhood();
    e.accessesSituation();
    EXPECT_TRUE(e.bPreyExists);
    EXPECT_FALSE(e.bPertoPrey);
    EXPECT_TRUE(e.bProdutorExists);
    EXPECT_FALSE(e.bPertoProdutor);
    EXPECT_FALSE(e.bConhecido);
    EXPECT_FALSE(e.bDesconhecido);
}

// The citizen is alone, so no near producer can set both flags at once and they are exact
// opposites here. Of the states 0 to 12 only 5, 6, 9 and 10 count as interaction.
TEST_F(BehaviorAITickTest, InteractionStatesSetInteractTheOthersNotInteract) {
    GajoCitizen& c = citizen({0, 0, 0});
    BehaviorAI& e = engine(c);
    for (std::int32_t s = 0; s <= 12; ++s) {
        e.myMarkov->currentState = s;
        e.accessesSituation();
        const bool interaction = s == 5 || s == 6 || s == 9 || s == 10;
        EXPECT_EQ(e.bInteract, interaction) << s;
        EXPECT_EQ(e.bNInteract, !interaction) << s;
    }
}

// Both sensing steps return early for a citizen that is not alive. The other one is moved to 30 m
// after the first pass, so a repeated search would change the distance and the near flag; instead
// the old 1 m stays.
TEST_F(BehaviorAITickTest, SensingOfACitizenThatIsNotAliveKeepsTheLastValues) {
    GajoCitizen& c = citizen({0, 0, 0});
    GajoCitizen& other = citizen({1, 0, 0});
    BehaviorAI& e = engine(c);
    e.scanNeighbourhood();
    e.accessesSituation();
    ASSERT_EQ(e.closestMate.get(), &other);
    c.iEstado = State::ZOMBIE;
    other.transform().setPosition({30, 0, 0});
    e.scanNeighbourhood();
    e.accessesSituation();
    EXPECT_EQ(e.closestMate.get(), &other);
    EXPECT_FLOAT_EQ(e.distanceToClosestMate, 1.0f);
    EXPECT_TRUE(e.bPertoMate);
}

}  // namespace
}  // namespace crowd
