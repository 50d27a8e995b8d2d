#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names nearest to a mistyped one (by edit distance, ignoring case), for messages that
// say what exists: `closest: "a", "b"`.
class ClosestNames {
public:
    static std::vector<std::string> among(std::string_view word,
                                          const std::vector<std::string>& names,
                                          std::size_t most = 3);
    // The one name a mistyped word most likely meant: the nearest, when it is within a few
    // edits (a third of the word, at least two); empty when none is that near.
    static std::string likely(std::string_view word, const std::vector<std::string>& names);
    // "closest: \"a\", \"b\"", or "there are none" when names is empty.
    static std::string describe(std::string_view word, const std::vector<std::string>& names);
};

}  // namespace platform
