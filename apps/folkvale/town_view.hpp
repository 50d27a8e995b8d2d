#pragma once

#include <string>
#include <vector>

#include "apps/folkvale/activity.hpp"
#include "platform/core/vector3.hpp"

namespace folkvale {

// Where everyone of the crowd is at one moment, for the map.
struct TownView {
    struct Place {
        std::string name;
        platform::Vector3 position;
    };
    struct Person {
        platform::Vector3 position;
        Activity activity = Activity::Resting;
    };

    std::vector<Place> anchors;
    std::vector<Place> workers;
    std::vector<Person> people;  // citizens and followers
};

}  // namespace folkvale
