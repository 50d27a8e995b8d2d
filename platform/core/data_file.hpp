#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// A settings document written by a person: TOML (a file ending in .toml) or JSON (anything
// else), read into the same JSON value so the rest never cares which it was.
class DataFile {
public:
    // nullopt (and "file:line: what" in error) when it cannot be read or does not parse.
    static std::optional<nlohmann::json> read(const std::filesystem::path& file, std::string& error);
    static std::optional<nlohmann::json> parse(const std::string& text, bool toml,
                                               const std::string& file, std::string& error);
};

}  // namespace platform
