#pragma once

#include <string>
#include <vector>

#include "apps/folkvale/activity.hpp"
#include "platform/core/vector3.hpp"
#include "platform/nav/nav_mesh_box.hpp"

namespace folkvale {

// Where everyone of the crowd is at one moment, for the map.
struct TownView {
    struct Place {
        std::string name;
        platform::Vector3 position;
        std::string nearestPlace;  // the scene's named place nearest to it, if any
    };
    // An obstacle's footprint; its tag says what it is ("Water" is drawn as water).
    struct Obstacle {
        std::string name;
        std::string tag;
        platform::NavMeshBox box;
    };
    struct Person {
        platform::Vector3 position;
        Activity activity = Activity::Resting;
    };

    std::vector<Place> anchors;
    std::vector<Place> workers;
    std::vector<Person> people;  // citizens and followers
    std::vector<Obstacle> obstacles;
};

}  // namespace folkvale
