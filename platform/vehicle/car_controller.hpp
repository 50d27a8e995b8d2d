#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {

// A simple drivable car: throttle and steering come from the "Vertical" and "Horizontal"
// axes or from its on-screen pedals and wheel (operations Accelerate, Reverse, SteerLeft,
// SteerRight, ReleasePedals, ReleaseSteering). Each physics step the speed follows the
// throttle, the heading turns with the steering in proportion to the speed, and the car moves
// along its forward axis.
class CarController : public Component {
  public:
    float maxSpeed = 15.0f;     // metres per second, forward; reverse is half of it
    float acceleration = 8.0f;  // metres per second squared at full throttle
    float braking = 12.0f;      // speed lost per second without throttle
    float turnRate = 90.0f;     // degrees per second at full steering and full speed
    Ref<GameObject> controls;   // on-screen driving controls; their first four are shown

    CarController();
    void fixedUpdate() override;
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

    // Enables the images of the first four children of `controls`.
    void showControls();
    float speed() const { return speed_; }
    float throttle() const;
    float steering() const;

  private:
    float pedal_ = 0.0f;
    float wheel_ = 0.0f;
    float speed_ = 0.0f;
};

void registerVehicleTypes();

}  // namespace platform
