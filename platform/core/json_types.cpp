/*
 * Reads JSON text into documents and converts between JSON and the engine's value types, with
 * checks on depth, encoding and number range. Text is scanned for nesting before the recursive
 * work starts, then parsed, and failures come back as a message with file and line. The from_json
 * conversions instead throw the JSON library's type_error, so their callers must be ready to catch
 * it. Values that are already built go through soundValue, which applies the same depth limit.
 */
#include "platform/core/json_types.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "platform/core/debug.hpp"
#include "platform/core/input_limits.hpp"
#include "platform/core/resources.hpp"

namespace platform {

namespace {

// A component of a vector or colour: any finite number a float holds.
float number(const nlohmann::json& j) {
    std::string why;
    // The bounds are those of float, so a double such as 1e39 is refused here instead of
    // overflowing in the narrowing.
    auto v = numberAs<float>(j, -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::max(), why);
    if (!v) throw nlohmann::json::type_error::create(302, "a number that " + why, &j);
    return *v;
}

// Where a parse failed, for the messages of the JSON library that give no offset.
std::size_t offsetOf(const std::string& text, const std::string& message) {
    auto open = message.find('\'');
    auto close = message.rfind('\'');
    if (open == std::string::npos || close <= open + 1) return 0;
    auto at = text.find(message.substr(open + 1, close - open - 1));
    return at == std::string::npos ? 0 : at;
}

// Depth counts the containers around this value, so the root has 0. On failure the first problem
// found is left in error and the walk stops.
bool soundAt(const nlohmann::json& value, int depth, std::string& error) {
    if (value.is_string() && !validUtf8(value.get_ref<const std::string&>())) {
        error = "a text is not valid UTF-8";
        return false;
    }
    if (!value.is_structured()) return true;
    // Checked before descending, which bounds the recursion. Containers at depths 0 to 255 pass
    // and one at 256 is refused, matching nestingTooDeep; a plain value at 256 has already
    // returned.
    if (depth >= InputLimits::kMaxNesting) {
        error = "nests lists and tables more than " + std::to_string(InputLimits::kMaxNesting) +
                " levels deep";
        return false;
    }
    for (const auto& [key, item] : value.items()) {
        // For arrays items() gives indices as keys, so only object keys need checking.
        if (value.is_object() && !validUtf8(key)) {
            error = "a name is not valid UTF-8";
            return false;
        }
        if (!soundAt(item, depth + 1, error)) return false;
    }
    return true;
}

}  // namespace

// Strings are skipped.
std::optional<std::size_t> nestingTooDeep(const std::string& text) {
    // A flat loop without recursion, so the depth of the text costs no stack. Bracket kinds are
    // not matched and the count may even go negative; unbalanced text is left for the parser to
    // reject.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > InputLimits::kMaxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. For C3
// A9 the lead gives 3 and the next byte 0x29, so the code is 3 * 64 + 41 = 233, or U+00E9.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs more + 1 bytes; this refuses a text cut off in the middle of one,
        // before the loop below reads past the end.
        if (text.size() - i <= static_cast<std::size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            code = (code << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // kLeast holds the smallest code that needs each length. C0 80 decodes to 0, below 0x80,
        // and is refused as overlong.
        if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

bool soundValue(const nlohmann::json& value, std::string& error) { return soundAt(value, 0, error); }

void to_json(nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }

// An array must have exactly three items, while an object may leave out axes, which become 0. All
// components are converted before v is assigned, so a throw leaves it unchanged.
void from_json(const nlohmann::json& j, Vector3& v) {
    if (j.is_array() && j.size() == 3) {
        v = {number(j[0]), number(j[1]), number(j[2])};
    } else if (j.is_object()) {
        // The default is passed as JSON so that a value of the wrong type comes back as it is and
        // number() rejects it.
        v = {number(j.value("x", nlohmann::json(0))), number(j.value("y", nlohmann::json(0))),
             number(j.value("z", nlohmann::json(0)))};
    } else {
        throw nlohmann::json::type_error::create(302, "expected a vector [x, y, z]", &j);
    }
}

void to_json(nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }

void from_json(const nlohmann::json& j, Vector2& v) {
    if (j.is_array() && j.size() == 2) {
        v = {number(j[0]), number(j[1])};
    } else if (j.is_object()) {
        v = {number(j.value("x", nlohmann::json(0))), number(j.value("y", nlohmann::json(0)))};
    } else {
        throw nlohmann::json::type_error::create(302, "expected a vector [x, y]", &j);
    }
}

void to_json(nlohmann::json& j, const Quaternion& q) { to_json(j, q.eulerAngles()); }

// Goes through the Vector3 reader, so a rotation accepts the same array and object forms, with the
// same errors.
void from_json(const nlohmann::json& j, Quaternion& q) {
    Vector3 euler;
    from_json(j, euler);
    q = Quaternion::euler(euler);
}

void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }

// A missing alpha means opaque, and an object's missing channels are 1 as well: {"r": 0} gives (0,
// 1, 1, 1). Channels are not clamped to 0..1.
void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        c = {number(j[0]), number(j[1]), number(j[2]), j.size() == 4 ? number(j[3]) : 1.0f};
    } else if (j.is_object()) {
        c = {number(j.value("r", nlohmann::json(1))), number(j.value("g", nlohmann::json(1))),
             number(j.value("b", nlohmann::json(1))), number(j.value("a", nlohmann::json(1)))};
    } else {
        throw nlohmann::json::type_error::create(302, "expected a colour [r, g, b, a]", &j);
    }
}

int lineOfOffset(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string rangeText(double lowest, double highest) {
    // Whole bounds in full (an int's 2147483647), others short (a float's 3.40282e+38).
    const auto text = [](double v) {
        // The size test comes before the cast because a large float bound is whole too, yet does
        // not fit a long long.
        return v == std::trunc(v) && std::fabs(v) < 1e15 ? fmt::format("{}", static_cast<long long>(v))
                                                         : fmt::format("{:g}", v);
    };
    return "from " + text(lowest) + " to " + text(highest);
}

std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& file,
                                        std::string& error) {
    // Has to come before parse, so that text nested too deeply never reaches the library.
    if (auto at = nestingTooDeep(text)) {
        error = file + ":" + std::to_string(lineOfOffset(text, *at)) + ": nests lists and objects " +
                "more than " + std::to_string(InputLimits::kMaxNesting) + " levels deep";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from the exception type caught below, so it must be caught first; it
        // alone carries a byte position. A number too large for a double arrives in the second
        // handler, where offsetOf finds the place.
        error = file + ":" + std::to_string(lineOfOffset(text, e.byte)) + ": not valid JSON: " +
                e.what();
    } catch (const nlohmann::json::exception& e) {
        error = file + ":" + std::to_string(lineOfOffset(text, offsetOf(text, e.what()))) +
                ": not valid JSON: " + e.what();
    }
    return std::nullopt;
}

// A missing file gives nothing silently, while read and parse failures are logged here. The result
// holds the path of the file found, not the resource path asked for.
std::optional<JsonAsset> loadJsonAsset(const std::string& path) {
    auto file = Resources::findFile(path, {".json"});
    if (file.empty()) return std::nullopt;
    std::string error;
    auto text = Resources::readFile(file, error);
    if (!text) {
        Debug::logError(error);
        return std::nullopt;
    }
    auto document = parseJson(*text, file.string(), error);
    if (!document) {
        Debug::logError(error);
        return std::nullopt;
    }
    return JsonAsset{file.string(), std::move(*document)};
}

}  // namespace platform
