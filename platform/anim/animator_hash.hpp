#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Identifier of a parameter, state or state path name (32-bit FNV-1a): the same text always
// gives the same number, in every run.
constexpr int animatorHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace platform
