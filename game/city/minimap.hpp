#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Shape;
}

namespace game {

class CityScenery;

// The top-down map in the corner of the city's screen: the streets, blocks and squares round
// the one it follows (the player on foot, the car once it is driven), turned so that the way
// the camera looks is up, an arrow for the follower's heading, and every shown
// MinimapMarker. A marker beyond the map's reach sits on its rim as an arrow pointing the
// way, so the objective is always on the map. Drawn into the Shape of its own object.
class Minimap : public platform::Component {
  public:
    // The map's square, in its Shape's unit square: the middle, and the half-side that
    // `radius` metres fill.
    static constexpr float Half = 0.5f;
    // Rim markers sit this far inside the edge.
    static constexpr float RimInset = 0.05f;

    std::vector<platform::Ref<platform::GameObject>> follow;  // the first active one is followed
    float radius = 45.0f;  // metres from the middle to the map's edge

    // Where a world point lies on the map, in its unit square: `centre` in the middle, the
    // direction `headingDegrees` (a yaw) up.
    static platform::Vector2 toMap(const platform::Vector3& centre, float headingDegrees,
                                   float radius, const platform::Vector3& point);
    // A map point pulled onto the rim when it lies beyond; true when it was.
    static bool ontoRim(platform::Vector2& point);

    void start() override;
    void lateUpdate() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

  private:
    platform::GameObject* followed() const;
    float heading() const;

    platform::Ref<platform::Shape> shape_;
    platform::Ref<CityScenery> city_;
};

}  // namespace game
