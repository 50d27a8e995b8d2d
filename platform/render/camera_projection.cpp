/*
 * Maps between world space and screen pixels for a perspective camera looking along its local +z
 * axis. The same focal scale feeds the matrix, the point projection, the picking ray and the size
 * estimate, so they agree with one another. Screen y grows along the camera's up axis.
 */
#include "platform/render/camera_projection.hpp"

#include <cmath>

#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"

namespace platform {
namespace {

// 1 / tan(half the vertical field of view): the projection's vertical scale.
float focal(const Camera& camera) {
    const float half = 0.5f * camera.fieldOfView() * Mathf::Deg2Rad;
    const float t = std::tan(half);
    // A 60 degree view gives 1 / tan(30°), about 1.73; a tangent near zero or negative gets a
    // large finite scale instead of a division by zero.
    return t > 1e-6f ? 1.0f / t : 1e6f;
}

float aspectOf(const Vector2& screenSize) {
    return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}

}  // namespace

std::array<float, 16> CameraProjection::viewProjection(const Camera& camera, float aspect) {
    const Transform& eye = camera.transform();
    const Vector3 position = eye.position();
    const Vector3 right = eye.right();
    const Vector3 up = eye.up();
    const Vector3 forward = eye.forward();
    const float f = focal(camera);
    const float n = camera.nearClipPlane();
    const float far = camera.farClipPlane();
    // After division by w, depth runs from -1 at the near plane to 1 at the far one. With n = 1
    // and far = 3 the scale is 2 and the offset -3: (2 - 3) / 1 = -1 and (6 - 3) / 3 = 1.
    const float depthScale = far > n ? (far + n) / (far - n) : 1.0f;
    const float depthOffset = far > n ? -2.0f * far * n / (far - n) : 0.0f;
    const float a = aspect > 0.0f ? aspect : 1.0f;

    // Rows of the product: x by the right axis, y by the up axis, depth and w by the
    // distance along the forward axis (w is that distance, so nearer points spread wider).
    const float rows[4][4] = {
        {f / a * right.x, f / a * right.y, f / a * right.z, -f / a * Vector3::dot(right, position)},
        {f * up.x, f * up.y, f * up.z, -f * Vector3::dot(up, position)},
        {depthScale * forward.x, depthScale * forward.y, depthScale * forward.z,
         -depthScale * Vector3::dot(forward, position) + depthOffset},
        {forward.x, forward.y, forward.z, -Vector3::dot(forward, position)},
    };
    std::array<float, 16> columns{};
    // Stored column by column, so the position terms land in elements 12 to 15.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) columns[static_cast<std::size_t>(c * 4 + r)] = rows[r][c];
    return columns;
}

std::optional<Vector3> CameraProjection::worldToScreen(const Camera& camera, const Vector3& point,
                                                       const Vector2& screenSize) {
    const Transform& eye = camera.transform();
    const Vector3 local = Quaternion::inverse(eye.rotation()) * (point - eye.position());
    if (local.z <= camera.nearClipPlane()) return std::nullopt;
    const float f = focal(camera);
    const float x = local.x * f / (aspectOf(screenSize) * local.z);
    const float y = local.y * f / local.z;
    // Moves -1..1 to pixels, so a point straight ahead on an 800 by 600 screen gives (400, 300); z
    // stays the distance along forward.
    return Vector3{(x + 1.0f) * 0.5f * screenSize.x, (y + 1.0f) * 0.5f * screenSize.y, local.z};
}

Ray CameraProjection::screenRay(const Camera& camera, const Vector2& point,
                                const Vector2& screenSize) {
    const Transform& eye = camera.transform();
    const float f = focal(camera);
    const float x = screenSize.x > 0.0f ? point.x / screenSize.x * 2.0f - 1.0f : 0.0f;
    const float y = screenSize.y > 0.0f ? point.y / screenSize.y * 2.0f - 1.0f : 0.0f;
    // Undoes the scaling in worldToScreen for a point one unit ahead.
    const Vector3 local{x * aspectOf(screenSize) / f, y / f, 1.0f};
    return {eye.position(), (eye.rotation() * local).normalized()};
}

float CameraProjection::pixelsPerUnit(const Camera& camera, float depth,
                                      const Vector2& screenSize) {
    if (depth <= 0.0f) return 0.0f;
    // At 60 degrees, 600 pixels high and depth 10: 300 * 1.73 / 10, about 52 pixels.
    return 0.5f * screenSize.y * focal(camera) / depth;
}

}  // namespace platform
