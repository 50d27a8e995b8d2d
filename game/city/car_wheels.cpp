/*
 * Derives wheel motion from how the car's transform changed since the last frame, so it needs no
 * word from whatever drives the car. start takes the first position and heading, lateUpdate
 * measures against them, and the result goes to the ModelPose.
 */
#include "game/city/car_wheels.hpp"

#include <algorithm>
#include <cmath>

#include "game/models/city_models.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/model_pose.hpp"

namespace game {

using platform::Quaternion;
using platform::Vector3;

void CarWheels::awake() {
    pose_ = getComponent<platform::ModelPose>();
    if (!pose_) pose_ = &addComponent<platform::ModelPose>();
}

void CarWheels::start() {
    lastPosition_ = transform().position();
    lastHeading_ = transform().eulerAngles().y;
}

void CarWheels::lateUpdate() {
    if (!pose_) return;
    const float dt = time().deltaTime;
    const Vector3 position = transform().position();
    // Only travel along the car's nose counts: sliding sideways turns no wheel, and reversing
    // gives a negative roll.
    const float forward = Vector3::dot(position - lastPosition_, transform().forward());
    // Distance over radius is the angle in radians. The remainder keeps the sum small, so it loses
    // no precision on a long drive.
    rolled_ = std::fmod(rolled_ + forward / CityModels::WheelRadius * platform::Mathf::Rad2Deg, 360.0f);
    const float heading = transform().eulerAngles().y;
    float turned = heading - lastHeading_;
    // From 359 to 1 degree the difference is -358, which becomes +2.
    if (turned > 180.0f) turned -= 360.0f;
    if (turned < -180.0f) turned += 360.0f;
    // Steering follows the turn rate, easing back when the car runs straight.
    const float wanted = dt > 0.0f ? std::clamp(turned / dt * 0.4f, -MostSteer, MostSteer) : 0.0f;
    // Closes 16% of the gap in a 0.02 s frame, and at most all of it.
    steer_ += (wanted - steer_) * std::min(1.0f, dt * 8.0f);
    lastPosition_ = position;
    lastHeading_ = heading;

    const Quaternion roll = Quaternion::euler(rolled_, 0.0f, 0.0f);
    // Roll first, then steer, so the wheel spins about its already turned axle.
    const Quaternion steered = Quaternion::euler(0.0f, steer_, 0.0f) * roll;
    for (auto wheel : {CityModels::FrontLeftWheel, CityModels::FrontRightWheel})
        pose_->set(wheel, CityModels::wheelCentre(wheel), steered);
    for (auto wheel : {CityModels::RearLeftWheel, CityModels::RearRightWheel})
        pose_->set(wheel, CityModels::wheelCentre(wheel), roll);
}

}  // namespace game
