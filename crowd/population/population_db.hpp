#pragma once

#include <optional>
#include <string>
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
    // UTF-8 with a byte-order mark and an XML declaration, two-space indentation.
    std::string toXml() const;
};

}  // namespace crowd
