/*
 * Checks the four states of an opponent, each held in one preference key: nothing stored is Open,
 * the key's own name as text is Challenged, the text "null" is Withdrawn and the integer 1 is
 * Defeated. A key is moved by challenge, which names it, or by withdrawChallenged and
 * defeatChallenged, which act on what is challenged at the time. The tests read results back as
 * states and, in places, as raw stored values. The keys of a test share one store, so the order in
 * which they are written matters.
 */
#include "game/state/opponent_key.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/state/country_table.hpp"
#include "game/game_test.hpp"

using namespace game;
using platform::Prefs;

namespace {

class OpponentKeyTest : public game_test::GameTest {};

const char* name(OpponentState s) {
    switch (s) {
        case OpponentState::Open:
            return "Open";
        case OpponentState::Challenged:
            return "Challenged";
        case OpponentState::Withdrawn:
            return "Withdrawn";
        case OpponentState::Defeated:
            return "Defeated";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

// Puts a key into a state the way the game's own writers do.
void enter(std::string_view key, OpponentState s) {
    switch (s) {
        // Open is the absence of a stored value, so there is nothing to write; the key must not
        // have been used since the store was last cleared.
        case OpponentState::Open:
            break;
        case OpponentState::Challenged:
            OpponentKey::challenge(key);
            break;
        case OpponentState::Withdrawn:
            OpponentKey::challenge(key);
            // This takes no key and also withdraws other keys that are challenged at that moment,
            // so a test enters this state before it challenges keys that should stay challenged.
            OpponentKey::withdrawChallenged();
            break;
        case OpponentState::Defeated:
            OpponentKey::challenge(key);
            OpponentKey::defeatChallenged();
            break;
    }
}

}  // namespace

TEST_F(OpponentKeyTest, EveryKeyIsOpenOnAFreshInstall) {
    for (const Country& c : CountryTable::rows()) {
        EXPECT_EQ(OpponentKey::state(c.opponentKey), OpponentState::Open) << c.opponentKey;
        // An absent key reads as "" and as 0. A defeated key reads as "" too, so only the integer
        // tells these two states apart.
        EXPECT_EQ(Prefs::getString(c.opponentKey), "");
        EXPECT_EQ(Prefs::getInt(c.opponentKey), 0);
        EXPECT_EQ(Prefs::getInt(c.ownershipKey), 0);
    }
}

TEST_F(OpponentKeyTest, TransitionsFollowTheStateTableWithTheStoredValues) {
    struct Case {
        OpponentState from;
        const char* operation;
        std::function<void(std::string_view)> apply;
        OpponentState to;
        std::string text;  // what the key reads as text afterwards
        int number;        // and as an integer
    };
    auto challenge = [](std::string_view k) { OpponentKey::challenge(k); };
    // The key is ignored here and in defeat: both operations find the challenged key themselves.
    // The common signature lets the table hold all three operations.
    auto withdraw = [](std::string_view) { OpponentKey::withdrawChallenged(); };
    auto defeat = [](std::string_view) { OpponentKey::defeatChallenged(); };
    const std::string key = "India Rooster";
    const Case cases[] = {
        {OpponentState::Open, "challenge", challenge, OpponentState::Challenged, key, 0},
        {OpponentState::Withdrawn, "challenge", challenge, OpponentState::Challenged, key, 0},
        {OpponentState::Challenged, "withdraw", withdraw, OpponentState::Withdrawn, "null", 0},
        {OpponentState::Challenged, "defeat", defeat, OpponentState::Defeated, "", 1},
        // Only a challenge is withdrawn or won; the other states stay as they are.
        {OpponentState::Open, "withdraw", withdraw, OpponentState::Open, "", 0},
        {OpponentState::Open, "defeat", defeat, OpponentState::Open, "", 0},
        {OpponentState::Withdrawn, "defeat", defeat, OpponentState::Withdrawn, "null", 0},
        {OpponentState::Defeated, "withdraw", withdraw, OpponentState::Defeated, "", 1},
        // Defeated stays until a new game deletes every key.
        {OpponentState::Defeated, "challenge", challenge, OpponentState::Defeated, "", 1},
    };
    for (const Case& c : cases) {
        // Each row starts from an empty store, since enter() writes nothing for Open and a key
        // left Defeated by an earlier row would refuse the challenge.
        Prefs::deleteAll();
        enter(key, c.from);
        // A wrong starting state ends the test here, so that a failure below speaks of the
        // operation and not of the setup.
        ASSERT_EQ(OpponentKey::state(key), c.from) << name(c.from);
        c.apply(key);
        SCOPED_TRACE(std::string(name(c.from)) + " + " + c.operation);
        EXPECT_EQ(OpponentKey::state(key), c.to) << name(OpponentKey::state(key));
        EXPECT_EQ(Prefs::getString(key), c.text);
        EXPECT_EQ(Prefs::getInt(key), c.number);
        EXPECT_EQ(OpponentKey::isChallenged(key), c.to == OpponentState::Challenged);
        EXPECT_EQ(OpponentKey::isDefeated(key), c.to == OpponentState::Defeated);
    }
}

TEST_F(OpponentKeyTest, TheTypeRuleKeepsADefeatedKeyFromReadingAsChallenged) {
    Prefs::setString("PakRooster", "PakRooster");
    // The integer replaces the text under the same key, and reading it as text then gives "",
    // which cannot match the key's name.
    Prefs::setInt("PakRooster", 1);
    EXPECT_EQ(Prefs::getString("PakRooster"), "");
    EXPECT_EQ(OpponentKey::state("PakRooster"), OpponentState::Defeated);
    // And a text never reads as the integer 1.
    Prefs::setString("UKRooster", "1");
    // The text "1" is neither the key's own name nor "null", so it counts as Open and not as a
    // win.
    EXPECT_EQ(Prefs::getInt("UKRooster"), 0);
    EXPECT_EQ(OpponentKey::state("UKRooster"), OpponentState::Open);
}

TEST_F(OpponentKeyTest, WalksAllChallengedOpponentsAndOnlyThose) {
    // Defeated comes first: enter() gets there through defeatChallenged(), which takes no key, and
    // the two keys below must still be unchallenged then.
    enter("ChinaRooster", OpponentState::Defeated);
    OpponentKey::challenge("PakRooster");
    OpponentKey::challenge("Russian Rooster");
    // One call has to reach both challenged keys, while the defeated one and the untouched one
    // keep their states.
    OpponentKey::withdrawChallenged();
    EXPECT_EQ(OpponentKey::state("PakRooster"), OpponentState::Withdrawn);
    EXPECT_EQ(OpponentKey::state("Russian Rooster"), OpponentState::Withdrawn);
    EXPECT_EQ(OpponentKey::state("ChinaRooster"), OpponentState::Defeated);
    EXPECT_EQ(OpponentKey::state("USARooster"), OpponentState::Open);
}

TEST_F(OpponentKeyTest, ANewGameOpensEveryKeyAgain) {
    enter("IranRooster", OpponentState::Defeated);
    enter("UAERooster", OpponentState::Withdrawn);
    Prefs::deleteAll();
    EXPECT_EQ(OpponentKey::state("IranRooster"), OpponentState::Open);
    EXPECT_EQ(OpponentKey::state("UAERooster"), OpponentState::Open);
}
