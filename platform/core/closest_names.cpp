/*
 * Ranks known names by how few edits turn a mistyped word into them, for use in error messages.
 * The private distance function does the measuring; among sorts by it, likely picks a single
 * winner within a limit, and describe turns the result of among into text.
 */
#include "platform/core/closest_names.hpp"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace platform {

namespace {

// Counts the insertions, deletions and substitutions between a and b, keeping two rows of the
// table instead of the whole. "cat" to "cart" is 1, "Door" to "door" is 0, and two swapped
// letters, "ab" to "ba", cost 2.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    // Row zero: reaching the first j letters of b from nothing takes j insertions.
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (same ? 0u : 1u)});
        }
        std::swap(previous, current);
    }
    // The last swap left the finished row in previous; with an empty a this is still row zero,
    // giving b's length.
    return previous[b.size()];
}

}  // namespace

std::vector<std::string> ClosestNames::among(std::string_view word,
                                             const std::vector<std::string>& names,
                                             std::size_t most) {
    std::vector<std::pair<std::size_t, std::string>> scored;
    for (const auto& n : names) scored.emplace_back(editDistance(word, n), n);
    // Stable, so names at equal distance keep the order the caller gave them.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (const auto& [distance, name] : scored) {
        if (out.size() == most) break;
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

std::string ClosestNames::likely(std::string_view word, const std::vector<std::string>& names) {
    // A word of 5 letters allows 2 edits, one of 12 allows 4.
    const std::size_t allowed = std::max<std::size_t>(2, word.size() / 3);
    std::string best;
    // Starting one above the limit lets the strict comparison below do both jobs: it refuses names
    // beyond the limit and keeps the first of equals.
    std::size_t bestDistance = allowed + 1;
    for (const auto& n : names)
        if (const auto d = editDistance(word, n); d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    return best;
}

std::string ClosestNames::describe(std::string_view word, const std::vector<std::string>& names) {
    const auto near = among(word, names);
    if (near.empty()) return "there are none";
    std::string out = "closest: ";
    for (std::size_t i = 0; i < near.size(); ++i) out += (i ? ", \"" : "\"") + near[i] + "\"";
    return out;
}

}  // namespace platform
