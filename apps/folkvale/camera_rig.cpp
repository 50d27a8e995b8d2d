/*
 * Holds a camera as a target point, a yaw, a pitch and a distance, and works out position and
 * rotation from these when asked. frame() sets the target, the distance and its limits, and the
 * picture's size in pixels, which panning needs; keys and drags end in orbit(), pan() or zoom(),
 * and apply() writes the outcome to a transform. Both modes share the same target, yaw and
 * distance, so toggling keeps the place being watched.
 */
#include "apps/folkvale/camera_rig.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.hpp"
#include "platform/core/transform.hpp"

namespace folkvale {

using platform::KeyCode;
using platform::Mathf;
using platform::Vector2;
using platform::Vector3;

void CameraRig::frame(const Vector3& centre, float halfSize, float fieldOfView, float aspect,
                      float pixelsHigh) {
    target_ = centre;
    fieldOfView_ = fieldOfView;
    pixelsHigh_ = std::max(pixelsHigh, 1.0f);
    // The ground's half size must fit the picture's shorter half extent, with a margin.
    const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // A picture wider than tall is limited by its height (factor 1), a tall one by its width. With
    // 60 degrees, aspect 1.5 and half size 100, the distance is 105 / 0.577, about 182, and
    // farthest_ about 546.
    const float halfShorter = halfHeight * std::min(aspect, 1.0f);
    distance_ = std::max(halfSize, 1.0f) * 1.05f / halfShorter;
    nearest_ = 5.0f;
    farthest_ = distance_ * 3.0f;
}

void CameraRig::toggleMode() { mode_ = mode_ == Mode::TopDown ? Mode::Orbit : Mode::TopDown; }

bool CameraRig::handleKey(KeyCode key) {
    // A tenth of the picture's height, so a key press shifts the view by the same share at any
    // zoom.
    const float panStep = 0.1f * pixelsHigh_;
    const bool top = mode_ == Mode::TopDown;
    switch (key) {
        case KeyCode::C:
            toggleMode();
            return true;
        case KeyCode::LeftArrow:
            top ? pan({-panStep, 0.0f}) : orbit(-kTurnStep, 0.0f);
            return true;
        case KeyCode::RightArrow:
            top ? pan({panStep, 0.0f}) : orbit(kTurnStep, 0.0f);
            return true;
        case KeyCode::UpArrow:
            top ? pan({0.0f, panStep}) : orbit(0.0f, kTurnStep);
            return true;
        case KeyCode::DownArrow:
            top ? pan({0.0f, -panStep}) : orbit(0.0f, -kTurnStep);
            return true;
        case KeyCode::Z:
            zoom(1.0f);
            return true;
        case KeyCode::X:
            zoom(-1.0f);
            return true;
        default:
            return false;
    }
}

void CameraRig::drag(int button, const Vector2& delta) {
    const bool panning = button == 2 || (button == 0 && mode_ == Mode::TopDown);
    if (panning) {
        // The ground follows the mouse.
        pan({-delta.x, -delta.y});
        return;
    }
    // In the top-down view this is reached by button 1 only, and orbit() then changes just the
    // yaw. A drag of 100 pixels to the right turns the yaw by -30 degrees.
    if (button == 0 || button == 1) orbit(-delta.x * kDegreesPerPixel, delta.y * kDegreesPerPixel);
}

void CameraRig::zoom(float steps) {
    // Dividing by a power makes steps undo each other: from 100, one step gives 80 and one step
    // back gives 100 again, unless a limit cut in.
    distance_ = std::clamp(distance_ / std::pow(kZoomStep, steps), nearest_, farthest_);
}

void CameraRig::orbit(float yawDegrees, float pitchDegrees) {
    // fmod keeps the sign of its first argument, so 360 is added first: 0 - 15 becomes 345, not
    // -15.
    yaw_ = std::fmod(yaw_ + yawDegrees + 360.0f, 360.0f);
    // The pitch stays untouched in the top-down view, so a return to orbiting finds the old angle.
    if (mode_ == Mode::Orbit)
        pitch_ = std::clamp(pitch_ + pitchDegrees, kLowestPitch, kHighestPitch);
}

// Moves the target by what so many pixels cover on the ground at the target's distance,
// along the picture's right and up as they lie on the ground.
void CameraRig::pan(const Vector2& pixels) {
    // The height visible at the target's distance, divided by the picture's pixels: at distance
    // 100, 60 degrees and 600 pixels, 115.5 / 600 is about 0.19 per pixel.
    const float metresPerPixel =
        2.0f * distance_ * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f) / pixelsHigh_;
    const float yaw = yaw_ * Mathf::Deg2Rad;
    const Vector3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    target_ += (right * pixels.x + ahead * pixels.y) * metresPerPixel;
}

Vector3 CameraRig::forward() const {
    const float yaw = yaw_ * Mathf::Deg2Rad;
    const float pitch = this->pitch() * Mathf::Deg2Rad;
    // Has length 1, which position() relies on to step back by exactly distance_. Yaw 0 with pitch
    // 90 gives (0, -1, 0), straight down.
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

platform::Quaternion CameraRig::rotation() const {
    const float yaw = yaw_ * Mathf::Deg2Rad;
    const float pitch = this->pitch() * Mathf::Deg2Rad;
    // The picture's up: the forward direction tilted a quarter turn, so straight down works.
    const Vector3 up{std::sin(yaw) * std::sin(pitch), std::cos(pitch),
                     std::cos(yaw) * std::sin(pitch)};
    return platform::Quaternion::lookRotation(forward(), up);
}

void CameraRig::apply(platform::Transform& camera) const {
    camera.setPosition(position());
    camera.setRotation(rotation());
}

}  // namespace folkvale
