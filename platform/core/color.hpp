/*
 * Defines a colour value with named presets, usable in constant expressions.
 */
#pragma once

namespace platform {

// Linear colour with alpha, each channel in [0, 1].
struct Color {
    // The defaults make a plain Color{} equal to white().
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // Compares the four channels exactly, with no tolerance for rounding.
    constexpr bool operator==(const Color& o) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not the pure {1, 1, 0}: green is slightly lower and blue slightly above zero.
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
