/*
 * Reads, changes and formats the one stored balance, keeping no copy in memory.
 */
#include "game/state/coin_balance.hpp"

#include <limits>

#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"

namespace game {

std::int32_t CoinBalance::read() { return platform::Prefs::getInt(StoredKeys::ToatlEarning); }

void CoinBalance::write(std::int32_t balance) {
    platform::Prefs::setInt(StoredKeys::ToatlEarning, balance);
}

void CoinBalance::credit(std::int64_t amount) {
    // Widened to 64 bits so that the sum cannot overflow before it is clamped: 2147483600 plus 100
    // is stored as 2147483647. There is no floor at zero, so 100 with a credit of -250 becomes
    // -150.
    write(saturate(static_cast<std::int64_t>(read()) + amount));
}

std::string CoinBalance::display(std::int32_t balance) { return "$" + std::to_string(balance); }

std::int32_t CoinBalance::saturate(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
}

}  // namespace game
