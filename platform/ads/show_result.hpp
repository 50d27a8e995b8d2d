#pragma once

#include <optional>
#include <string_view>

namespace platform::ads {

// How a shown video advert ended.
enum class ShowResult { Failed, Skipped, Finished };

std::string_view showResultName(ShowResult result);  // "failed", "skipped", "finished"
std::optional<ShowResult> parseShowResult(std::string_view text);

}  // namespace platform::ads
