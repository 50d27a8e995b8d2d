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

inline std::string_view activityName(Activity a) {
    return kActivityNames[static_cast<std::size_t>(a)];
}

}  // namespace folkvale
