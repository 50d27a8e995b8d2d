/*
 * Places an orbit camera after the frame's updates. It takes a wanted point from the target's yaw
 * and its own distance, moves that point in front of a surface that blocks the line from the
 * target, then goes a share of the way there. swungRound corrects that step, reading the wanted
 * point from camPosition, so it must run after the blocking test. Without a target the camera
 * stays where it is.
 */
#include "game/audio_cameras/real_camera.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/json_types.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"

namespace game {

using platform::Vector3;

void RealCamera::start() {
    if (target) rotateAround = target->transform().eulerAngles().y - YawBehind;
}

void RealCamera::lateUpdate() {
    VerticalAxis = platform::Input::getAxis("Vertical");
    if (!target) return;
    const platform::Transform& followed = target->transform();
    rotateAround = followed.eulerAngles().y - YawBehind;
    const Vector3 lookedAt = followed.position() + Vector3::up() * TargetRaise;
    // A rotation keeps length, so v is as long as (1, 1, 1), about 1.73: a DistanceAway of 1.5
    // puts the camera some 2.6 units off, before DistanceUp is added.
    const Vector3 v =
        platform::Quaternion::euler(cameraHeight, rotateAround, cameraPan) * Vector3::one();
    camPosition = lookedAt + Vector3(0.0f, DistanceUp, 0.0f) - v * DistanceAway;
    // Keeps the unblocked point, as camPosition may be moved below.
    camMask = camPosition;

    platform::RaycastHit hit;
    if (platform::Physics::linecast(world(), lookedAt, camMask, hit, CamOcclusion)) {
        // Only x and z go to the surface; the wanted height stays.
        camPosition = Vector3(hit.point.x + hit.normal.x * WallClearance, camPosition.y,
                              hit.point.z + hit.normal.z * WallClearance);
    }
    transform().setPosition(swungRound(
        Vector3::lerp(transform().position(), camPosition, time().deltaTime * smooth),
        followed.position()));
    // Aims at the target's own position, not at the raised point used for the blocking test.
    transform().lookAt(followed.position());
    // Changed after placing, so it counts from the next frame. A full axis value of 1 takes 1.5
    // straight to the bound of 2.
    DistanceAway = platform::Mathf::clamp(DistanceAway + VerticalAxis, minDistance, maxDistance);
}

// When the player turns, the wanted point jumps to its other side, and the straight way there
// passes through the player: so close the camera would see only a part of it. Kept at least
// as far out as the wanted point, the camera swings round instead.
Vector3 RealCamera::swungRound(const Vector3& next, const Vector3& lookedAt) const {
    const auto flat = [](Vector3 v) { return Vector3(v.x, 0.0f, v.z); };
    const Vector3 out = flat(next - lookedAt);
    const float wanted = flat(camPosition - lookedAt).magnitude();
    const float now = out.magnitude();
    // Far enough out already, or so near the middle that the direction outwards means nothing and
    // the division below would blow up.
    if (now >= wanted || now < 1e-4f) return next;
    // With 3 wanted and 1 now, the step out is tripled: same direction, full distance.
    const Vector3 at = lookedAt + out * (wanted / now);
    return {at.x, next.y, at.z};
}

void RealCamera::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "DistanceAway", DistanceAway);
    reader.read(settings, "minDistance", minDistance);
    reader.read(settings, "maxDistance", maxDistance);
    reader.read(settings, "DistanceUp", DistanceUp);
    reader.read(settings, "smooth", smooth);
    reader.read(settings, "rotateAround", rotateAround);
    reader.reference(settings, "target", target);
    reader.read(settings, "cameraHeight", cameraHeight);
    reader.read(settings, "cameraPan", cameraPan);
    if (auto it = settings.find("CamOcclusion"); it != settings.end()) {
        if (it->is_number_integer()) {
            std::string why;  // a whole number past an int's range is no valid value
            CamOcclusion = platform::numberAs<int>(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), why)
                      .value_or(CamOcclusion);
        } else if (it->is_array()) {
            // Layers 2 and 5 give 4 | 32 = 36. A bad name is reported and the others still count.
            int mask = 0;
            for (const auto& name : *it) {
                const int layer =
                    name.is_string() ? platform::Layers::define(name.get<std::string>()) : -1;
                if (layer >= 0)
                    mask |= 1 << layer;
                else
                    reader.error("CamOcclusion", "names no usable layer: " + name.dump());
            }
            CamOcclusion = mask;
        } else {
            reader.error("CamOcclusion", "must be a mask number or a list of layer names");
        }
    }
}

}  // namespace game
