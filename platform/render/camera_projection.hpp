#pragma once

#include <array>
#include <optional>

#include "platform/core/vector3.hpp"
#include "platform/render/ray.hpp"

namespace platform {

class Camera;

// The camera maths of drawing and picking in one place: a camera at its object's position
// looks along the object's forward direction with its vertical field of view over a screen
// of the given size. Screen points are pixels from the bottom-left corner, y up.
class CameraProjection {
  public:
    // World to OpenGL clip space (the eye looks along -z there), column by column.
    static std::array<float, 16> viewProjection(const Camera& camera, float aspect);

    // Where a world point lands on the screen, with z its depth: its distance in front of the
    // camera along the view direction. None for a point not beyond the near plane.
    static std::optional<Vector3> worldToScreen(const Camera& camera, const Vector3& point,
                                                const Vector2& screenSize);
    // The ray from the camera through a screen point, for picking what is under it.
    static Ray screenRay(const Camera& camera, const Vector2& point, const Vector2& screenSize);
    // How many pixels one scene unit across the view covers at that depth.
    static float pixelsPerUnit(const Camera& camera, float depth, const Vector2& screenSize);
};

}  // namespace platform
