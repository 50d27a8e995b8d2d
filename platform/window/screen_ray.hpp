#pragma once

#include <optional>

#include "platform/core/vector3.hpp"

namespace platform {

class Camera;

// A half-line into the scene: from a camera's position through a point of its picture.
struct ScreenRay {
    Vector3 origin;
    Vector3 direction;  // unit length

    // Through a screen point (pixels from the bottom-left) of a picture of screenSize drawn
    // from camera, as the scene renderer projects it.
    static ScreenRay through(const Camera& camera, const Vector2& point, const Vector2& screenSize);
    // Where a world point lands in that picture (pixels from the bottom-left); none when it
    // is not in front of the camera.
    static std::optional<Vector2> worldToScreen(const Camera& camera, const Vector3& point,
                                                const Vector2& screenSize);
};

}  // namespace platform
