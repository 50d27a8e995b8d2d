#pragma once

#include <string_view>

namespace game {

enum class OpponentState {
    Open,        // never written (or cleared by a new game)
    Challenged,  // the text equal to the key itself
    Withdrawn,   // the text "null"
    Defeated,    // the integer 1
};

// The stored state of the challenge against one rival rooster, under its opponent key of the
// country table. The store's type rule keeps the states apart: a key rewritten as integer 1
// no longer reads as its own name, and a text never reads as 1.
class OpponentKey {
  public:
    static constexpr std::string_view WithdrawnText = "null";

    // Any stored value that is none of the four states reads as Open.
    static OpponentState state(std::string_view key);
    static bool isChallenged(std::string_view key);
    static bool isDefeated(std::string_view key);

    // The player touched the opponent's marker. A defeated opponent stays defeated: its
    // figure is hidden, so only a damaged scene could ask, and it is refused with a warning.
    static void challenge(std::string_view key);

    // Every challenged opponent, walked in opponent-index order, becomes withdrawn ("null")
    // or defeated (1). Others are left as they are.
    static void withdrawChallenged();
    static void defeatChallenged();
};

}  // namespace game
