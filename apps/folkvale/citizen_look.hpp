#pragma once

#include <string_view>

#include "apps/folkvale/activity.hpp"
#include "platform/core/color.hpp"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace folkvale {

// How the viewer draws the crowd: every citizen, follower and worker as one of the street
// models' people (a woman, a man or a child, by its template; a template that names a
// plain shape gets one), its shirt in the colour of what it is doing (the map's colours;
// workers in white). Trousers and skin stay as the crowd dressed the person (by genome or
// trade), or come from its number when nothing dressed it. Only the drawn shape and its
// colours change, which nothing in the crowd reads.
class CitizenLook {
  public:
    static constexpr platform::Color kWorkerShirt{0.96f, 0.96f, 0.94f, 1.0f};

    // Dresses whoever is not dressed yet and colours every shirt as of now.
    static void apply(platform::World& world);

    // The street model a person of the crowd is drawn as: "Child" for the tag Child,
    // "Woman" for a template named so, "Person" otherwise.
    static std::string_view modelFor(const platform::GameObject& person);
    static platform::Color shirt(Activity activity);
    // Fixed by the number, so a person keeps its clothes from frame to frame.
    static platform::Color trousers(int number);
    static platform::Color skin(int number);
};

}  // namespace folkvale
