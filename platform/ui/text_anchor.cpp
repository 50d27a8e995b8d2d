/*
 * Converts text anchors and alignments to and from their names, and anchors to points in a unit
 * box. Both directions search the same table, so a name and its value cannot drift apart.
 */
#include "platform/ui/text_anchor.hpp"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<TextAnchor, std::string_view>, 9> kAnchorNames{{
    {TextAnchor::UpperLeft, "UpperLeft"},
    {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"},
    {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},
    {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}};

constexpr std::array<std::pair<TextAlignment, std::string_view>, 3> kAlignmentNames{{
    {TextAlignment::Left, "Left"},
    {TextAlignment::Center, "Center"},
    {TextAlignment::Right, "Right"},
}};

}  // namespace

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<TextAnchor> textAnchorFromName(std::string_view name) {
    for (const auto& [anchor, n] : kAnchorNames)
        if (n == name) return anchor;
    return std::nullopt;
}

std::string textAnchorName(TextAnchor anchor) {
    for (const auto& [a, n] : kAnchorNames)
        if (a == anchor) return std::string(n);
    // Reached only for a value without a row in the table.
    return {};
}

Vector2 textAnchorPoint(TextAnchor anchor) {
    // Relies on the enum's declaration order, three anchors to a row from the top left.
    // MiddleRight is 5: column 5 % 3 = 2 gives 1.0, and row 5 / 3 = 1 gives 0.5.
    const int index = static_cast<int>(anchor);
    const float column = static_cast<float>(index % 3) * 0.5f;
    const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return {column, row};
}

std::optional<TextAlignment> textAlignmentFromName(std::string_view name) {
    for (const auto& [alignment, n] : kAlignmentNames)
        if (n == name) return alignment;
    return std::nullopt;
}

std::string textAlignmentName(TextAlignment alignment) {
    for (const auto& [a, n] : kAlignmentNames)
        if (a == alignment) return std::string(n);
    return {};
}

}  // namespace platform
