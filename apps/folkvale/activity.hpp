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

// The colour each activity has on the map and in the viewer, 0-255 red, green, blue: the
// eight colours of the Okabe-Ito palette, which readers with any common colour-vision
// deficiency can tell apart.
inline constexpr std::array<std::array<unsigned char, 3>, 8> kActivityColours = {{
    {0, 0, 0},        // resting: black
    {0, 114, 178},    // walking: blue
    {240, 228, 66},   // wandering: yellow
    {230, 159, 0},    // trading: orange
    {204, 121, 167},  // courting: reddish purple
    {0, 158, 115},    // eating: bluish green
    {213, 94, 0},     // zombie: vermillion
    {86, 180, 233},   // following: sky blue
}};

inline std::string_view activityName(Activity a) {
    return kActivityNames[static_cast<std::size_t>(a)];
}

}  // namespace folkvale
