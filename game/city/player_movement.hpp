#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace game {

// Walks the city player by the "Horizontal" and "Vertical" axes, relative to where the main
// camera looks across the ground, and turns the body towards where it walks. The camera's
// heading is taken when a walk starts or its input changes and kept while the input stays:
// the city's camera turns with the player, and following it all along would bend a straight
// walk into a circle. It moves in the physics steps, so the kinematic body and its trigger
// collider meet what lies on the way as the physics sees it; a paused game (time scale 0) has
// no steps and stands still. The feet stay on the surface of the ground layer, up and down
// steps no higher than StepHeight; a higher one is a wall, and a step with no ground under it
// (the city's edge) is not taken. While the on-screen play controls are hidden (an objective,
// help or pause panel is up, or the car is driven) the player stands still, as it would with
// the joystick among them gone. What stands on the wall layers (the city's buildings) is a
// wall too, however low: the player keeps to the streets and squares, a body's width away.
class PlayerMovement : public platform::Component {
  public:
    float speed = 6.0f;        // metres a second at full input
    float turnSpeed = 540.0f;  // degrees a second
    std::string groundLayer = "Ground";
    std::vector<std::string> wallLayers;
    platform::Ref<platform::GameObject> controls;  // none: always walks

    // How far above and below the feet the ground is looked for.
    static constexpr float StepHeight = 0.5f;
    static constexpr float DropHeight = 1.0f;
    // Kept between the body's middle and a wall.
    static constexpr float BodyRadius = 0.3f;

    void start() override;
    void fixedUpdate() override;
    // Fields "speed", "turnSpeed", "groundLayer" (a layer name), "wallLayers" (layer names),
    // "controls" (an object).
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // Where the main camera looks across the ground, one long (the world's forward without a
    // camera, or for one looking straight down).
    platform::Vector3 cameraHeading() const;

  private:
    // The ground under a point no more than a step above or below it; false for none.
    bool groundAt(const platform::Vector3& point, float& height) const;
    bool blocked(const platform::Vector3& from, const platform::Vector3& to) const;

    int groundMask_ = 0;
    int wallMask_ = 0;
    bool walking_ = false;  // the input of a walk is held
    float walkHorizontal_ = 0.0f;
    float walkVertical_ = 0.0f;
    platform::Vector3 heading_;  // the camera's heading when the walk's input began
};

}  // namespace game
