/*
 * Declares the engine's primitive shapes and the conversions between them and their names.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane };

std::optional<PrimitiveType> primitiveTypeFromName(std::string_view name);
std::string primitiveTypeName(PrimitiveType type);

}  // namespace platform
