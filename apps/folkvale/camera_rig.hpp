#pragma once

#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"
#include "platform/input/key_code.hpp"

namespace platform {
class Transform;
}

namespace folkvale {

// Where a watching camera stands: straight above a target point looking down (north up,
// as on the report's map) or orbiting it from an angle. C toggles; drags, the wheel and
// keys move it (arrows turn and tilt the orbit, or pan the top-down view; Z and X zoom).
class CameraRig {
  public:
    enum class Mode { TopDown, Orbit };

    static constexpr float kOrbitPitch = 35.0f;  // degrees above the ground
    static constexpr float kLowestPitch = 10.0f;
    static constexpr float kHighestPitch = 85.0f;
    static constexpr float kTurnStep = 15.0f;  // degrees a key press turns or tilts
    static constexpr float kZoomStep = 1.25f;  // distance factor of a zoom step
    static constexpr float kDegreesPerPixel = 0.3f;

    // Fits a ground of this half size round centre into a picture of this vertical field
    // of view (degrees) and aspect (width over height), seen from above.
    void frame(const platform::Vector3& centre, float halfSize, float fieldOfView, float aspect,
               float pixelsHigh);

    void toggleMode();
    void setMode(Mode mode) { mode_ = mode; }
    // True when the key is one of the rig's.
    bool handleKey(platform::KeyCode key);
    // Left drag orbits (pans the top-down view), right drag always orbits, middle pans;
    // delta in pixels, y up.
    void drag(int button, const platform::Vector2& delta);
    // Positive: closer.
    void zoom(float steps);

    Mode mode() const { return mode_; }
    const platform::Vector3& target() const { return target_; }
    float yaw() const { return yaw_; }
    float pitch() const { return mode_ == Mode::TopDown ? 90.0f : pitch_; }
    float distance() const { return distance_; }

    platform::Vector3 forward() const;
    platform::Vector3 position() const { return target_ - forward() * distance_; }
    platform::Quaternion rotation() const;
    void apply(platform::Transform& camera) const;

  private:
    void orbit(float yawDegrees, float pitchDegrees);
    void pan(const platform::Vector2& pixels);

    Mode mode_ = Mode::TopDown;
    platform::Vector3 target_;
    float yaw_ = 0.0f;
    float pitch_ = kOrbitPitch;
    float distance_ = 100.0f;
    float nearest_ = 5.0f;
    float farthest_ = 400.0f;
    float fieldOfView_ = 60.0f;
    float pixelsHigh_ = 600.0f;
};

}  // namespace folkvale
