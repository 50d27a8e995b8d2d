#pragma once

#include <optional>
#include <string>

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

// A JSON file of the assets by resource path ("Folkvale/Animators/LocomotionController").
// Nothing when there is no such file; an unreadable file or one that is not valid JSON is
// logged (with the file and line) and gives nothing too.
struct JsonAsset {
    std::string file;
    nlohmann::json document;
};
std::optional<JsonAsset> loadJsonAsset(const std::string& path);

}  // namespace platform
