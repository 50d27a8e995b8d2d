/*
 * Checks that credits add to a stored 32-bit balance, which may fall below zero but stops at
 * either end of its range.
 */
#include "game/state/coin_balance.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"

using game::CoinBalance;

namespace {
class CoinBalanceTest : public game_test::GameTest {};
}  // namespace

TEST_F(CoinBalanceTest, CreditsAddToTheStoredBalance) {
    EXPECT_EQ(CoinBalance::read(), 0);
    CoinBalance::credit(500);
    CoinBalance::credit(-200);
    // Read straight from the preference, which shows where the 500 - 200 is stored.
    EXPECT_EQ(platform::Prefs::getInt(game::StoredKeys::ToatlEarning), 300);
    CoinBalance::credit(-1000);
    EXPECT_EQ(CoinBalance::read(), -700);
}

TEST_F(CoinBalanceTest, ShowsTheMinusSignAfterTheDollar) {
    EXPECT_EQ(CoinBalance::display(1500), "$1500");
    EXPECT_EQ(CoinBalance::display(-150), "$-150");
    EXPECT_EQ(CoinBalance::display(0), "$0");
}

TEST_F(CoinBalanceTest, AHugeBalanceStopsAtTheLimitInsteadOfTurningNegative) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    CoinBalance::write(max - 100);
    // Only 100 is left below the limit, so a plain sum would overflow; the low end mirrors this
    // with 10 left.
    CoinBalance::credit(500);
    EXPECT_EQ(CoinBalance::read(), max);
    CoinBalance::write(std::numeric_limits<std::int32_t>::min() + 10);
    CoinBalance::credit(-500);
    EXPECT_EQ(CoinBalance::read(), std::numeric_limits<std::int32_t>::min());
}
