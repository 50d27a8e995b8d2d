#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"

namespace game {

// A decoration that turns about the vertical axis at 100 degrees a second.
class Rotate : public platform::Component {
  public:
    static constexpr float DegreesPerSecond = 100.0f;

    platform::Vector3 angle;  // Euler angles

    void start() override;
    void update() override;
};

}  // namespace game
