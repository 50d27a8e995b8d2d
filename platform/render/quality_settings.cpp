/*
 * Holds one process-wide quality level as an index into names().
 */
#include "platform/render/quality_settings.hpp"

#include <algorithm>

namespace platform {

namespace {

// Must stay a valid index into names(), since resetting skips the clamp.
constexpr int kDefaultLevel = 3;  // "High"

}  // namespace

int& QualitySettings::level() {
    static int l = kDefaultLevel;
    return l;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Very Low", "Low",       "Medium",
                                            "High",     "Very High", "Ultra"};
    return n;
}

int QualitySettings::getQualityLevel() { return level(); }

void QualitySettings::setQualityLevel(int l) {
    // With six names the range is 0 to 5: 9 becomes 5 and -1 becomes 0.
    level() = std::clamp(l, 0, static_cast<int>(names().size()) - 1);
}

void QualitySettings::resetClassWide() { level() = kDefaultLevel; }

}  // namespace platform
