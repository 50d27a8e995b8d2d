#pragma once

#include <array>
#include <string_view>

namespace folkvale {

// What a person on the map is doing, as the map colours it.
enum class Activity {
    Resting,
    Walking,
    Wandering,
    Trading,
    Courting,
    Eating,
    Zombie,
    Following,
};

inline constexpr std::array<std::string_view, 8> kActivityNames = {
    "resting", "walking", "wandering", "trading", "courting", "eating", "zombie", "following"};

// The colour each activity has on the map and in the viewer, 0-255 red, green, blue.
inline constexpr std::array<std::array<unsigned char, 3>, 8> kActivityColours = {{
    {150, 150, 150},  // resting
    {31, 120, 180},   // walking
    {60, 170, 220},   // wandering
    {230, 120, 0},    // trading
    {220, 40, 130},   // courting
    {40, 160, 60},    // eating
    {110, 20, 20},    // zombie
    {160, 100, 200},  // following
}};

inline std::string_view activityName(Activity a) {
    return kActivityNames[static_cast<std::size_t>(a)];
}

}  // namespace folkvale
