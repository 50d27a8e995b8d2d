/*
 * Turns pedal and wheel state into the motion of a car. Named operations latch pedal_ and wheel_,
 * throttle() and steering() merge them with the input axes, and fixedUpdate() uses both to update
 * the speed, then the rotation, then the position. The latched values persist between steps, so a
 * pedal acts until its release operation runs or another pedal replaces it.
 */
#include "platform/vehicle/car_controller.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/component_registry.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/image.hpp"

namespace platform {

CarController::CarController() {
    registerOperation("Accelerate", [this] { pedal_ = 1.0f; });
    registerOperation("Reverse", [this] { pedal_ = -1.0f; });
    registerOperation("ReleasePedals", [this] { pedal_ = 0.0f; });
    registerOperation("SteerLeft", [this] { wheel_ = -1.0f; });
    registerOperation("SteerRight", [this] { wheel_ = 1.0f; });
    registerOperation("ReleaseSteering", [this] { wheel_ = 0.0f; });
}

float CarController::throttle() const {
    const float axis = Input::getAxis("Vertical");
    // A latched pedal wins over the axis; zero means released and hands control back to the axis.
    return std::clamp(pedal_ != 0.0f ? pedal_ : axis, -1.0f, 1.0f);
}

float CarController::steering() const {
    const float axis = Input::getAxis("Horizontal");
    return std::clamp(wheel_ != 0.0f ? wheel_ : axis, -1.0f, 1.0f);
}

void CarController::fixedUpdate() {
    const float dt = time().fixedDeltaTime;
    const float t = throttle();
    if (t != 0.0f) {
        speed_ += t * acceleration * dt;
    } else {
        const float slow = braking * dt;
        // Slowing stops at exactly zero instead of overshooting into the other direction: with
        // braking 12 and dt 0.02 the step is 0.24, so -3 becomes -2.76 and 0.1 becomes 0.
        speed_ = std::abs(speed_) <= slow ? 0.0f : speed_ - std::copysign(slow, speed_);
    }
    speed_ = std::clamp(speed_, -0.5f * maxSpeed, maxSpeed);
    if (maxSpeed > 0.0f) {
        // The signed speed ratio keeps a standing car from turning and flips the yaw in reverse;
        // at 7.5 of 15 with a turnRate of 90, full steering turns 45 degrees per second.
        const float yaw = steering() * turnRate * dt * (speed_ / maxSpeed);
        if (yaw != 0.0f)
            transform().setRotation(Quaternion::euler(0.0f, yaw, 0.0f) * transform().rotation());
    }
    // Runs after the turn, so the car moves along its new heading.
    transform().setPosition(transform().position() + transform().forward() * (speed_ * dt));
}

void CarController::showControls() {
    if (!controls) return;
    const auto& children = controls->transform().children();
    for (std::size_t i = 0; i < children.size() && i < 4; ++i)
        if (auto* image = children[i]->gameObject().getComponent<Image>()) image->setEnabled(true);
}

void CarController::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "maxSpeed", maxSpeed);
    reader.read(settings, "acceleration", acceleration);
    reader.read(settings, "braking", braking);
    reader.read(settings, "turnRate", turnRate);
    reader.reference(settings, "controls", controls);
}

void registerVehicleTypes() { ComponentRegistry::add<CarController>("CarController"); }

}  // namespace platform
