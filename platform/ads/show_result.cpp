/*
 * Converts a show result to its settings word and back; parsing compares against the words that
 * naming gives, so the two directions cannot drift apart.
 */
#include "platform/ads/show_result.hpp"

namespace platform::ads {

std::string_view showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    // Reached only by a value outside the enumerators.
    return "failed";
}

std::optional<ShowResult> parseShowResult(std::string_view text) {
    for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
        if (text == showResultName(r)) return r;
    return std::nullopt;
}

}  // namespace platform::ads
