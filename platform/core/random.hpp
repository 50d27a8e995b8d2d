#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "platform/core/vector3.hpp"

namespace platform {

// The engine's one seedable random generator (class-wide, like the engine's own).
// Tests may script the next draws: while the script is not empty, every primitive draw
// takes the next scripted value as its result instead of drawing.
class Random {
public:
    static void initState(std::uint64_t seed);

    // Integer in [a, b); returns a when b <= a.
    static int range(int a, int b);
    // Float in [a, b], both ends included.
    static float range(float a, float b);
    // Float in [0, 1].
    static float value();
    // A point inside (or on) the unit sphere / circle; each takes three / two draws.
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();

    // Scripted draws: range(int) takes the value as the integer result (it must lie in
    // [a, b)), range(float) and value() take it as the float result.
    static void script(std::initializer_list<double> values);
    static void scriptAppend(double value);
    static std::size_t scriptedLeft();
    static void clearScript();

    // How many primitive draws were made since the last seed (scripted ones included).
    static std::uint64_t drawCount();

    static void resetClassWide();

private:
    static std::uint64_t nextBits();
};

}  // namespace platform
