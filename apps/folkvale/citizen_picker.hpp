#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/vector3.hpp"

namespace folkvale {

// Which citizen a click means: the one nearest to the ray from the camera through the
// mouse, among those within reach of it and in front of the camera. The reach grows with
// the distance along the ray, so far citizens, a few pixels tall, can still be hit.
class CitizenPicker {
  public:
    static constexpr float kReach = 1.0f;            // metres from the ray, close by
    static constexpr float kReachPerMetre = 0.012f;  // and this much more per metre away

    // Index into points; none when no point is within reach. Of two equally near the ray,
    // the closer to the camera.
    static std::optional<std::size_t> nearest(const platform::Vector3& origin,
                                              const platform::Vector3& direction,
                                              const std::vector<platform::Vector3>& points);
};

}  // namespace folkvale
