#pragma once

#include <cstdint>
#include <string>

namespace game {

// The stored coin balance ("ToatlEarning") and how it is shown. Every write of a change goes
// through credit, which adds to the value stored at that moment, so changes made by different
// screens and network callbacks combine instead of overwriting each other.
class CoinBalance {
  public:
    static std::int32_t read();
    static void write(std::int32_t balance);
    // Adds amount (negative for a debit) to the stored balance; the sum stops at the limits
    // of a 32-bit balance instead of wrapping round to the other sign.
    static void credit(std::int64_t amount);
    // "$" followed by the number; a negative balance shows as "$-150".
    static std::string display(std::int32_t balance);

    static std::int32_t saturate(std::int64_t value);
};

}  // namespace game
