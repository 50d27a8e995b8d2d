#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace apps {

// The check on a --seed option's text, made before CLI11 converts it: any unsigned 64-bit
// number, and a message that says the range otherwise. Shared by the programs.
inline CLI::Validator seedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                return "\"" + text + "\" is not a whole number from 0 to " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max());
            return {};
        },
        "", "");
}

}  // namespace apps
