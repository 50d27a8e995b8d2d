#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/color.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

// How engine value types appear in scene and template files: vectors as [x, y, z] (or
// {"x":..,"y":..,"z":..}), rotations as Euler degrees [x, y, z], colours as [r, g, b, a].
namespace platform {

void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);
void to_json(nlohmann::json& j, const Vector2& v);
void from_json(const nlohmann::json& j, Vector2& v);
void to_json(nlohmann::json& j, const Quaternion& q);
void from_json(const nlohmann::json& j, Quaternion& q);
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);

// Line number (1-based) of a byte offset in a text, for error messages.
int lineOfOffset(const std::string& text, std::size_t offset);

// The one way a JSON text from a file is parsed: nesting deeper than
// InputLimits::kMaxNesting, a number no double holds (1e400) or any other failure of the
// JSON library gives nothing, and `error` says "FILE:LINE: what".
std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& file,
                                        std::string& error);
// Offset of the first bracket past InputLimits::kMaxNesting in a JSON text, if any.
std::optional<std::size_t> nestingTooDeep(const std::string& text);
// Whether a text is well-formed UTF-8 (what a JSON document can hold and write back).
bool validUtf8(std::string_view text);
// A value from outside: nested at most InputLimits::kMaxNesting deep, every text and key
// UTF-8. False (and why) otherwise.
bool soundValue(const nlohmann::json& value, std::string& error);

// A number of a file as a T, or nothing (and why in `error`) when it is no number, is not
// finite, is not whole for an integer T, or lies outside [lowest, highest].
template <class T>
std::optional<T> numberAs(const nlohmann::json& j, double lowest, double highest,
                          std::string& error);

// "from A to B" for messages about a range.
std::string rangeText(double lowest, double highest);

// A JSON file of the assets by resource path ("Folkvale/Animators/LocomotionController").
// Nothing when there is no such file; an unreadable file or one that is not valid JSON is
// logged (with the file and line) and gives nothing too.
struct JsonAsset {
    std::string file;
    nlohmann::json document;
};
std::optional<JsonAsset> loadJsonAsset(const std::string& path);

template <class T>
std::optional<T> numberAs(const nlohmann::json& j, double lowest, double highest,
                          std::string& error) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!j.is_number()) {
        error = "has a value of the wrong type: " + j.dump();
        return std::nullopt;
    }
    // Whole numbers are compared as whole numbers: a double cannot hold every 64-bit one.
    if (j.is_number_unsigned() || j.is_number_integer()) {
        const bool negative = j.is_number_integer() && !j.is_number_unsigned() &&
                              j.get<std::int64_t>() < 0;
        const long double v = negative ? static_cast<long double>(j.get<std::int64_t>())
                                       : static_cast<long double>(j.get<std::uint64_t>());
        if (v < static_cast<long double>(lowest) || v > static_cast<long double>(highest)) {
            error = "is out of range: " + j.dump() + " (" + rangeText(lowest, highest) + ")";
            return std::nullopt;
        }
        return negative ? static_cast<T>(j.get<std::int64_t>())
                        : static_cast<T>(j.get<std::uint64_t>());
    }
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < lowest || v > highest) {
        error = "is out of range: " + j.dump() + " (" + rangeText(lowest, highest) + ")";
        return std::nullopt;
    }
    if constexpr (std::is_integral_v<T>) {
        // The bounds of a 64-bit type round up as doubles; stay strictly inside them.
        if (v >= 9.2e18 || v <= -9.2e18) {
            error = "is out of range: " + j.dump() + " (" + rangeText(lowest, highest) + ")";
            return std::nullopt;
        }
        if (v != std::trunc(v)) {
            error = "is not a whole number: " + j.dump();
            return std::nullopt;
        }
    }
    return static_cast<T>(v);
}

}  // namespace platform
