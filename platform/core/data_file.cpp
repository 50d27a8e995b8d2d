/*
 * Reads a settings file and turns it into one JSON value, whichever syntax it was written in. The
 * extension picks the parser: TOML is parsed to its own tree and converted node by node, anything
 * else goes to parseJson. Failures come back as nullopt with the reason in error.
 */
#include "platform/core/data_file.hpp"

#include <toml++/toml.h>

#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"

namespace platform {

namespace {

nlohmann::json toJson(const toml::node& node) {
    if (const auto* table = node.as_table()) {
        // Starts as an explicit object because a default json is null, which an empty table would
        // otherwise become.
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, value] : *table) out[std::string(key.str())] = toJson(value);
        return out;
    }
    if (const auto* array = node.as_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& value : *array) out.push_back(toJson(value));
        return out;
    }
    if (const auto* v = node.as_string()) return v->get();
    // Integers and floats stay distinct: 1 becomes a JSON integer, 1.0 a JSON float.
    if (const auto* v = node.as_integer()) return v->get();
    if (const auto* v = node.as_floating_point()) return v->get();
    if (const auto* v = node.as_boolean()) return v->get();
    // Dates and times: as the text TOML writes them.
    std::ostringstream text;
    node.visit([&text](const auto& n) { text << n; });
    return text.str();
}

}  // namespace

std::optional<nlohmann::json> DataFile::parse(const std::string& text, bool toml,
                                              const std::string& file, std::string& error) {
    if (toml) {
        try {
            return toJson(toml::parse(text, file));
        } catch (const toml::parse_error& e) {
            error = file + ":" + std::to_string(e.source().begin.line) +
                    ": not valid TOML: " + std::string(e.description());
            return std::nullopt;
        }
    }
    return parseJson(text, file, error);
}

std::optional<nlohmann::json> DataFile::read(const std::filesystem::path& file, std::string& error) {
    auto text = Resources::readFile(file, error);
    if (!text) return std::nullopt;
    // The path is passed on only to name the source in messages.
    return parse(*text, file.extension() == ".toml", file.string(), error);
}

}  // namespace platform
