/*
 * Stateless float and int helpers for interpolation, angles, comparison and rounding; deltaAngle
 * builds on repeat, and the interpolators on clamp01.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

// Scalar helpers with the engine's conventions (angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    static float clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float inverseLerp(float a, float b, float v) {
        // Equal ends return 0 instead of dividing by zero. Descending ranges work too:
        // inverseLerp(10, 0, 2.5) is 0.75.
        return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
    }
    static float moveTowards(float current, float target, float maxDelta) {
        // Snapping to the target prevents overshoot: from 9 towards 10 by 3 gives 10, not 12.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Shortest signed difference between two angles, in (-180, 180].
    static float deltaAngle(float current, float target) {
        // From 10 to 350, repeat gives 340, which the next line turns into -20.
        float delta = repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float repeat(float t, float length) {
        // floor, unlike truncation, wraps negatives upwards: repeat(-1, 3) is 2. The clamp absorbs
        // rounding error at either end.
        return clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static bool approximately(float a, float b) {
        return std::fabs(b - a) <
               std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Rounds half to even, as the engine's Round does.
    static float round(float v) { return std::nearbyint(v); }
    static int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // A plain cast would truncate towards zero, turning -1.5 into -1 instead of -2.
    static int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace platform
