/*
 * Maps primitive types to names and back through one table, so both directions agree.
 */
#include "platform/render/primitive_type.hpp"

#include <array>
#include <utility>

namespace platform {

namespace {

// Names match exactly, case included: "cube" finds nothing. A new type needs a row here.
constexpr std::array<std::pair<PrimitiveType, std::string_view>, 5> kNames{{
    {PrimitiveType::Sphere, "Sphere"},
    {PrimitiveType::Capsule, "Capsule"},
    {PrimitiveType::Cylinder, "Cylinder"},
    {PrimitiveType::Cube, "Cube"},
    {PrimitiveType::Plane, "Plane"},
}};

}  // namespace

std::optional<PrimitiveType> primitiveTypeFromName(std::string_view name) {
    for (const auto& [type, n] : kNames)
        if (n == name) return type;
    return std::nullopt;
}

std::string primitiveTypeName(PrimitiveType type) {
    for (const auto& [t, n] : kNames)
        if (t == type) return std::string(n);
    // Reached only by a value with no row.
    return {};
}

}  // namespace platform
