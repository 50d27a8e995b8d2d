#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crowd/population/actor_data.hpp"

namespace crowd {

// The population file's document: its entries, read from and written to XML in the form
// the population file has always had (names ending in a colon escaped as "_x003A_").
struct populationDB {
    std::vector<ActorData> list;

    bool operator==(const populationDB&) const = default;

    // Parses a document. On any problem, returns nothing and sets `error` to one line
    // saying what is wrong and where (line of the source text).
    static std::optional<populationDB> fromXml(const std::string& text, std::string& error);
    // The file's numbers as the loader reads them: spaces around allowed, within
    // [lowest, highest] (PopulationLimits). On failure nothing, and `why` tells what is
    // wrong, starting with "is" ("is negative: -4", "is not a whole number: \"many\"").
    static std::optional<int> wholeNumber(std::string_view text, int lowest, int highest,
                                          std::string& why);
    static std::optional<float> number(std::string_view text, float lowest, float highest,
                                       std::string& why);

    // UTF-8 with a byte-order mark and an XML declaration, two-space indentation.
    std::string toXml() const;
};

}  // namespace crowd
