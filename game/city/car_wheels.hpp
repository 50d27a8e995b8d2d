#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class ModelPose;
}

namespace game {

// Turns the wheels of the car model with the ground they roll over, and steers the front
// pair by how fast the car turns. Works on the ModelPose of its own object.
class CarWheels : public platform::Component {
  public:
    static constexpr float MostSteer = 30.0f;  // degrees

    void awake() override;
    void start() override;
    void lateUpdate() override;

    float rolled() const { return rolled_; }  // degrees the wheels have turned
    float steer() const { return steer_; }

  private:
    platform::Ref<platform::ModelPose> pose_;
    platform::Vector3 lastPosition_;
    float lastHeading_ = 0.0f;
    float rolled_ = 0.0f;
    float steer_ = 0.0f;
};

}  // namespace game
