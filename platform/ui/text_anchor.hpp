#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/vector3.hpp"

namespace platform {

// Where text sits in its box (or on its object, for a world-space label).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };

std::optional<TextAnchor> textAnchorFromName(std::string_view name);
std::string textAnchorName(TextAnchor anchor);
// The anchor as fractions of the box, (0, 0) bottom-left to (1, 1) top-right.
Vector2 textAnchorPoint(TextAnchor anchor);

std::optional<TextAlignment> textAlignmentFromName(std::string_view name);
std::string textAlignmentName(TextAlignment alignment);

}  // namespace platform
