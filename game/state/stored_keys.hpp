#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// Every key of the saved progress that the game's own logic reads or writes. The spellings
// are the stored ones and must never change ("ToatlEarning" included), or saved games lose
// their values. Ownership and opponent keys are in the country table.
class StoredKeys {
  public:
    static constexpr std::string_view UnlockedLevels = "UnlockedLevels";
    static constexpr std::string_view ToatlEarning = "ToatlEarning";  // the coin balance
    static constexpr std::string_view LevelSuccess = "LevelSuccess";
    static constexpr std::string_view TimesUp = "TimesUp";
    static constexpr std::string_view ThreeStars = "ThreeStars";
    static constexpr std::string_view TwoStars = "TwoStars";
    static constexpr std::string_view OneStars = "OneStars";
    static constexpr std::string_view Bet = "Bet";
    static constexpr std::string_view PlayerRooster = "PlayerRooster";
    static constexpr std::string_view MyRewardKey = "MY_REWARD_KEY";

    // Values of the level-result keys.
    static constexpr std::int32_t LevelWon = 1;   // "LevelSuccess"
    static constexpr std::int32_t LevelLost = 2;  // "TimesUp"

    // Cleared at every city level start.
    static constexpr std::array<std::string_view, 5> LevelResults = {ThreeStars, TwoStars, OneStars,
                                                                     TimesUp, LevelSuccess};

    // Accessories of the shop; 1 when owned.
    static constexpr std::array<std::string_view, 9> Accessories = {
        "Cap",   "Jewellery", "RedHaar", "Mughalshoes",    "CasualShoes",
        "Shirt", "footRings", "Helmet",  "Helmetwithhairs"};
};

}  // namespace game
