/*
 * Converts between points of a camera's picture and the scene, in both directions. Both
 * conversions take the picture's half extent from the same helper, so for a picture with a real
 * size they undo each other.
 */
#include "platform/window/screen_ray.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/render/camera.hpp"

namespace platform {
namespace {

// Half the picture's extent at one unit in front of the camera, across and up.
Vector2 halfExtent(const Camera& camera, const Vector2& screenSize) {
    const float up = std::tan(camera.fieldOfView() * Mathf::Deg2Rad * 0.5f);
    // A picture without height counts as square, which avoids dividing by zero.
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return {up * aspect, up};
}

}  // namespace

ScreenRay ScreenRay::through(const Camera& camera, const Vector2& point,
                             const Vector2& screenSize) {
    const Transform& eye = camera.transform();
    const Vector2 half = halfExtent(camera, screenSize);
    // Pixels become -1 to 1 across the picture: x 600 of 800 gives 0.5. A picture without size
    // gives the centre.
    const float nx = screenSize.x > 0.0f ? 2.0f * point.x / screenSize.x - 1.0f : 0.0f;
    const float ny = screenSize.y > 0.0f ? 2.0f * point.y / screenSize.y - 1.0f : 0.0f;
    const Vector3 direction =
        eye.forward() + eye.right() * (nx * half.x) + eye.up() * (ny * half.y);
    return {eye.position(), direction.normalized()};
}

std::optional<Vector2> ScreenRay::worldToScreen(const Camera& camera, const Vector3& point,
                                                const Vector2& screenSize) {
    const Transform& eye = camera.transform();
    const Vector3 offset = point - eye.position();
    const float ahead = Vector3::dot(offset, eye.forward());
    // Tested before ahead becomes a divisor below. Points off to the side still get coordinates,
    // which then lie outside the picture.
    if (ahead <= camera.nearClipPlane()) return std::nullopt;
    const Vector2 half = halfExtent(camera, screenSize);
    const float nx = Vector3::dot(offset, eye.right()) / (ahead * half.x);
    const float ny = Vector3::dot(offset, eye.up()) / (ahead * half.y);
    return Vector2{(nx + 1.0f) * 0.5f * screenSize.x, (ny + 1.0f) * 0.5f * screenSize.y};
}

}  // namespace platform
