/*
 * Moves the player one physics step at a time without applying forces. start turns layer names
 * into the two bit masks that the ray tests use. Each fixedUpdate reads the axes, builds a walk
 * direction from the held camera heading, turns the body, and then tries the step: groundAt must
 * find a surface and blocked must find nothing in the way. A refused step is dropped whole, with
 * no sliding along the obstacle.
 */
#include "game/city/player_movement.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"

namespace game {

using platform::Vector3;

void PlayerMovement::start() {
    const int layer = platform::Layers::define(groundLayer);
    if (layer < 0) {
        platform::Debug::logError("PlayerMovement: \"" + groundLayer +
                                  "\" can be no layer; the player has no ground to walk on");
        // The ground mask stays 0, so groundAt finds nothing and no step is taken; the wall layers
        // no longer matter then.
        return;
    }
    groundMask_ = 1 << layer;
    for (const std::string& name : wallLayers) {
        const int wall = platform::Layers::define(name);
        // A bad wall name costs only that layer; the others still join the mask.
        if (wall < 0)
            platform::Debug::logError("PlayerMovement: \"" + name + "\" can be no layer; nothing on it stops the player");
        else
            wallMask_ |= 1 << wall;
    }
}

Vector3 PlayerMovement::cameraHeading() const {
    if (const platform::Camera* camera = platform::Camera::main(world())) {
        const Vector3 seen = Vector3::projectOnPlane(camera->transform().forward(), Vector3::up());
        if (seen.sqrMagnitude() > 1e-6f) return seen.normalized();
    }
    return Vector3::forward();
}

bool PlayerMovement::groundAt(const Vector3& point, float& height) const {
    platform::RaycastHit hit;
    // The ray starts a step above the point and reaches down past it: for feet at height 2 it runs
    // from 2.5 to 1.
    if (!platform::Physics::raycast(world(), point + Vector3::up() * StepHeight, Vector3::down(),
                                    hit, StepHeight + DropHeight, groundMask_))
        return false;
    height = hit.point.y;
    return true;
}

bool PlayerMovement::blocked(const Vector3& from, const Vector3& to) const {
    // Just above a step's height: what the walk runs into there is too high to step onto.
    const Vector3 raise = Vector3::up() * (StepHeight + 0.01f);
    platform::RaycastHit hit;
    if (platform::Physics::linecast(world(), from + raise, to + raise, hit, groundMask_)) return true;
    // Without wall layers only the ground itself can block.
    if (wallMask_ == 0) return false;
    // A wall stops the body's front, not its middle; low down, so no wall is stepped over.
    const Vector3 ahead = (to - from).normalized() * BodyRadius;
    const Vector3 low = Vector3::up() * 0.05f;
    return platform::Physics::linecast(world(), from + low, to + ahead + low, hit, wallMask_) ||
           platform::Physics::linecast(world(), from + raise, to + ahead + raise, hit, wallMask_);
}

void PlayerMovement::fixedUpdate() {
    const float dt = time().deltaTime;
    if (dt <= 0.0f) return;
    if (const platform::GameObject* shown = controls.get(); shown && !shown->activeInHierarchy()) {
        // Forgetting the walk makes the next one take a fresh camera heading, even if the input is
        // the same as before.
        walking_ = false;
        return;
    }
    const float horizontal = platform::Input::getAxis("Horizontal");
    const float vertical = platform::Input::getAxis("Vertical");
    if (horizontal == 0.0f && vertical == 0.0f) {
        walking_ = false;
        return;
    }
    if (!walking_ || horizontal != walkHorizontal_ || vertical != walkVertical_) {
        walking_ = true;
        walkHorizontal_ = horizontal;
        walkVertical_ = vertical;
        heading_ = cameraHeading();
    }
    const Vector3 right = Vector3::cross(Vector3::up(), heading_);
    // Both axes at 1 would give a length of 1.41; the clamp keeps diagonals no faster than
    // straight walking, while a slight push still walks slowly.
    const Vector3 walk = Vector3::clampMagnitude(heading_ * vertical + right * horizontal, 1.0f);
    if (walk.sqrMagnitude() < 1e-6f) return;

    platform::Transform& body = transform();
    // Turning comes before the step is tested, so a player held by a wall still turns to face it.
    // A physics step of 0.02 seconds allows 10.8 degrees at the default turnSpeed.
    body.setRotation(platform::Quaternion::rotateTowards(
        body.rotation(), platform::Quaternion::lookRotation(walk), turnSpeed * dt));

    const Vector3 from = body.position();
    Vector3 next = from + walk * (speed * dt);
    float height = 0.0f;
    // next still has the old height here, so the tests in blocked run level; the ground's height
    // is applied only once the step is accepted.
    if (!groundAt(next, height) || blocked(from, next)) return;
    next.y = height;
    body.setPosition(next);
}

void PlayerMovement::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "speed", speed);
    reader.read(settings, "turnSpeed", turnSpeed);
    reader.read(settings, "groundLayer", groundLayer);
    reader.read(settings, "wallLayers", wallLayers);
    reader.reference(settings, "controls", controls);
}

}  // namespace game
