/*
 * Trails a target with a camera whose yaw and height each close a share of their gap per frame,
 * while the distance is held exactly. It runs in lateUpdate and does nothing without a target.
 */
#include "game/audio_cameras/smooth_follow_cs.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"

namespace game {

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

// Replaces any target held until then by the object tagged "Car".
void SmoothFollowCS::start() { target = world().findWithTag("Car"); }

void SmoothFollowCS::lateUpdate() {
    if (!target) return;
    const platform::Transform& car = target->transform();
    const float dt = time().deltaTime;
    const float wantedAngle = car.eulerAngles().y;
    const float wantedHeight = car.position().y + height;
    float angle = transform().eulerAngles().y;
    float currentHeight = transform().position().y;
    // The gap is taken the short way round: from 350 to 10 degrees it is +20. With damping 3 and a
    // 0.02 s frame, 6% of it is covered, 1.2 degrees. The clamp stops a long frame from
    // overshooting.
    angle += Mathf::deltaAngle(angle, wantedAngle) * Mathf::clamp01(rotationDamping * dt);
    currentHeight = Mathf::lerp(currentHeight, wantedHeight, heightDamping * dt);
    Vector3 position =
        car.position() - Quaternion::euler(0.0f, angle, 0.0f) * Vector3::forward() * distance;
    // The step back was level, from the car's own height; the damped height replaces that.
    position.y = currentHeight;
    transform().setPosition(position);
    transform().lookAt(car.position());
}

void SmoothFollowCS::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "target", target);
    reader.read(settings, "distance", distance);
    reader.read(settings, "height", height);
    reader.read(settings, "heightDamping", heightDamping);
    reader.read(settings, "rotationDamping", rotationDamping);
}

}  // namespace game
