/*
 * Checks how an interaction state is turned into animator parameters. Each test puts the
 * controller into a known condition, sets interactionState, calls anima() and reads the parameters
 * back. The same table of rows is run from two starting points: with all flags false, to see what
 * a state sets, and with all flags true, to see what it clears. The last two tests cover values
 * outside the table and an owner that has been destroyed.
 */
#include "crowd/locomotion/interaction_animations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/crowd/locomotion/link_test_support.hpp"

namespace crowd {
namespace {

using State = InteractionAnimations::MyState;

// The six flags compared for each row. The integer "action" is checked separately.
constexpr const char* kFlags[] = {
    "ataca", "mate", "noInitiativeWin", "noInitiativeLose", "initiativeWin", "initiativeLose"};

// The expected result of one state, starting from cleared flags and an action of 0. Since 0 is
// also the starting value, it can stand for an action that was not written.
struct Row {
    State state;
    std::vector<std::string> setTrue;
    int action;  // 0: left as it was
};

// Every row of the selector's table; the two losing courtships only clear "initiativeLose".
const Row kRows[] = {
    {State::ATACK_NOinitiative_LOSE, {"noInitiativeLose", "ataca"}, 0},
    {State::ATACK_NOinitiative_WIN, {"noInitiativeWin", "ataca"}, 0},
    {State::ATACK_YESinitiative_LOSE, {"initiativeLose", "ataca"}, 0},
    {State::ATACK_YESinitiative_WIN, {"initiativeWin", "ataca"}, 0},
    {State::MATE_NOinitiative_LOSE, {"mate"}, 0},
    {State::MATE_NOinitiative_WIN, {"noInitiativeWin", "mate"}, 0},
    {State::MATE_YESinitiative_LOSE, {"mate"}, 0},
    {State::MATE_YESinitiative_WIN, {"initiativeWin", "mate"}, 0},
    {State::REPOUSO, {}, 1},
    {State::CONHECIDO, {"mate"}, 2},
    {State::DESCONHECIDO, {"mate"}, 3},
    {State::ATTEMPTMATE, {"mate"}, 4},
    {State::PREYCONHECIDA, {"ataca"}, 5},
    {State::PREYDESCONHECIDA, {"ataca"}, 6},
    {State::ATACA, {"ataca"}, 7},
    {State::ATACAPRODUTOR, {}, 8},
};

class InteractionAnimationsTest : public link_test::LinkScene {};

TEST_F(InteractionAnimationsTest, EachStateWritesItsRowOfTheTable) {
    GajoCitizen& g = addCitizen("Gajo", {0, 0, 0});
    platform::Animator& a = controller(g);
    InteractionAnimations selector(g);
    for (const Row& row : kRows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        // anima() leaves flags from earlier states standing, so each row needs a clean start.
        // Without this, "ataca" from the first row would still be true when the first MATE row is
        // checked.
        for (const char* flag : kFlags) a.setBool(flag, false);
        a.setInteger("action", 0);
        selector.interactionState = row.state;
        selector.anima();
        for (const char* flag : kFlags) {
            // A flag missing from setTrue must read false, so a row fails for an extra flag as
            // well as for a missing one.
            const bool wanted =
                std::find(row.setTrue.begin(), row.setTrue.end(), flag) != row.setTrue.end();
            EXPECT_EQ(a.getBool(flag), wanted) << flag;
        }
        EXPECT_EQ(a.getInteger("action"), row.action);
    }
}

TEST_F(InteractionAnimationsTest, LosingCourtshipsClearInitiativeLoseAndTheOthersClearNothing) {
    GajoCitizen& g = addCitizen("Gajo", {0, 0, 0});
    platform::Animator& a = controller(g);
    InteractionAnimations selector(g);
    for (State losing : {State::MATE_NOinitiative_LOSE, State::MATE_YESinitiative_LOSE}) {
        // Starting from true makes a clear visible, which it would not be from false.
        for (const char* flag : kFlags) a.setBool(flag, true);
        selector.interactionState = losing;
        selector.anima();
        EXPECT_FALSE(a.getBool("initiativeLose"));
        EXPECT_TRUE(a.getBool("mate"));
        EXPECT_TRUE(a.getBool("ataca")) << "never clears another flag";
        EXPECT_TRUE(a.getBool("noInitiativeLose"));
    }
    for (const Row& row : kRows) {
        // These two rows are the exception tested above; the other fourteen must leave all six
        // flags true.
        if (row.state == State::MATE_NOinitiative_LOSE ||
            row.state == State::MATE_YESinitiative_LOSE)
            continue;
        for (const char* flag : kFlags) a.setBool(flag, true);
        selector.interactionState = row.state;
        selector.anima();
        for (const char* flag : kFlags) EXPECT_TRUE(a.getBool(flag)) << flag;
    }
}

TEST_F(InteractionAnimationsTest, ValuesOutsideTheTableWriteNothing) {
    GajoCitizen& g = addCitizen("Gajo", {0, 0, 0});
    platform::Animator& a = controller(g);
    // 42 is not an action of any row, so finding it afterwards proves that nothing was written.
    a.setInteger("action", 42);
    InteractionAnimations selector(g);
    // The table has sixteen rows; these values stand for none of them and must fall through
    // without any effect.
    for (int value : {-1, 16, 255}) {
        selector.interactionState = static_cast<State>(value);
        selector.anima();
    }
    for (const char* flag : kFlags) EXPECT_FALSE(a.getBool(flag)) << flag;
    EXPECT_EQ(a.getInteger("action"), 42);
}

TEST_F(InteractionAnimationsTest, AnOwnerWithoutWalkerOrAnOwnerGoneIsTolerated) {
    // The lambda keeps the citizen's reference local, so only the selector still knows the owner
    // when it is destroyed.
    auto selector = [&] {
        GajoCitizen& g = addCitizen("Gajo", {0, 0, 0});
        return std::make_unique<InteractionAnimations>(g);
    }();
    selector->interactionState = State::ATACA;
    world.destroy(selector->_owner->gameObject());
    // A frame passes before the owner is checked, and _owner must read null by then instead of
    // keeping the old address.
    world.step();
    EXPECT_EQ(selector->_owner.get(), nullptr);
    // With a living owner this state would set "ataca" and action 7. Here the call has to return
    // without reaching for an animator.
    selector->anima();
}

}  // namespace
}  // namespace crowd
