/*
 * Turns a text of the form OBJECT/COMPONENT.FIELD=VALUE into a checked SettingsOverride. parse
 * splits off and decodes the value, then make checks it and cuts the path into object, component
 * and field. The remaining methods work out template paths, field steps and a JSON pointer from
 * those parts, and count on make having refused empty ones.
 */
#include "platform/core/settings_override.hpp"

#include <cstring>

#include "platform/core/input_limits.hpp"
#include "platform/core/json_types.hpp"

namespace platform {

namespace {

// Escapes a step for a JSON pointer, where "~" and "/" have a meaning: "a/b~c" becomes "a~1b~0c".
// Going character by character keeps the "~" of an escape from being escaped again.
std::string pointerStep(const std::string& step) {
    std::string out;
    for (char c : step) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

}  // namespace

std::optional<SettingsOverride> SettingsOverride::make(const std::string& path, nlohmann::json value,
                                                       std::string& error) {
    // Checked first, because the other messages quote the path.
    if (!validUtf8(path)) {
        error = "a setting's path is not valid UTF-8";
        return std::nullopt;
    }
    if (std::string why; !soundValue(value, why)) {
        error = path + ": the value " + why;
        return std::nullopt;
    }
    // The last slash ends the object and the first dot after it ends the component.
    // "Town/Gate.1/Door.lock.key" gives object "Town/Gate.1", component "Door" and field
    // "lock.key".
    const auto slash = path.rfind('/');
    const auto dot = slash == std::string::npos ? std::string::npos : path.find('.', slash);
    SettingsOverride o;
    if (slash != std::string::npos && dot != std::string::npos) {
        o.object = path.substr(0, slash);
        o.component = path.substr(slash + 1, dot - slash - 1);
        o.field = path.substr(dot + 1);
    }
    // Refuses ".a", "a." and "a..b", which fieldSteps would split into empty steps.
    const bool emptyStep = o.field.empty() || o.field.front() == '.' || o.field.back() == '.' ||
                           o.field.find("..") != std::string::npos;
    if (o.object.empty() || o.component.empty() || emptyStep ||
        (o.onTemplate() && o.object.size() == std::strlen(kTemplatesFolder))) {
        error = "\"" + path + "\" is not OBJECT/COMPONENT.FIELD (for example Folkvale/PopulationManager.quantity)";
        return std::nullopt;
    }
    o.value = std::move(value);
    return o;
}

std::optional<SettingsOverride> SettingsOverride::parse(const std::string& text, std::string& error) {
    // The first "=" separates, so the value may contain more of them: "A/B.c=x=y" sets the text
    // "x=y".
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        error = "\"" + text + "\" is not OBJECT/COMPONENT.FIELD=VALUE";
        return std::nullopt;
    }
    const std::string valueText = text.substr(equals + 1);
    // Bounded before the JSON library recurses into it, as files are.
    if (nestingTooDeep(valueText)) {
        error = text.substr(0, equals) + ": the value nests lists and tables more than " +
                std::to_string(InputLimits::kMaxNesting) + " levels deep";
        return std::nullopt;
    }
    nlohmann::json value = nlohmann::json::parse(valueText, nullptr, false);
    // What is not JSON is taken as plain text, so Bob needs no quotes. 5 becomes a number, and "5"
    // in quotes stays a text.
    if (value.is_discarded()) value = valueText;
    return make(text.substr(0, equals), std::move(value), error);
}

// The search starts past the folder prefix, so slashes inside that do not end the path. If
// "Guard/Hand" follows the prefix, the path ends with "Guard" and objectInTemplate gives "Hand".
std::string SettingsOverride::templatePath() const {
    const auto slash = object.find('/', std::strlen(kTemplatesFolder));
    return object.substr(0, slash);
}

std::string SettingsOverride::objectInTemplate() const {
    const auto slash = object.find('/', std::strlen(kTemplatesFolder));
    return slash == std::string::npos ? std::string() : object.substr(slash + 1);
}

std::vector<std::string> SettingsOverride::fieldSteps() const {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const auto dot = field.find('.', from);
        // Without a further dot the count is npos, which takes the rest; "size" alone gives one
        // step.
        out.push_back(field.substr(from, dot == std::string::npos ? dot : dot - from));
        if (dot == std::string::npos) return out;
        from = dot + 1;
    }
}

nlohmann::json::json_pointer SettingsOverride::pointer() const {
    std::string p;
    for (const auto& step : fieldSteps()) p += "/" + pointerStep(step);
    return nlohmann::json::json_pointer(p);
}

const char* SettingsOverride::kindOf(const nlohmann::json& v) {
    // Must come before is_number, which holds for whole numbers too. 3 is "a whole number", 3.0
    // only "a number".
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "true or false";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "a table";
    return "empty";
}

// Takes "0" and "12" but not "07", "-1" or an empty step. The digits are checked before stoul,
// which would accept a sign or leading spaces, and nine of them, at most 999999999, cannot
// overflow it.
std::optional<std::size_t> SettingsOverride::listIndex(const std::string& step) {
    constexpr std::size_t kMostDigits = 9;  // no list of a file comes near
    if (step.empty() || step.size() > kMostDigits ||
        step.find_first_not_of("0123456789") != std::string::npos ||
        (step.size() > 1 && step.front() == '0'))
        return std::nullopt;
    return static_cast<std::size_t>(std::stoul(step));
}

}  // namespace platform
