#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

// Debug display of the free space around a point: a circle out to the nearest edge of the
// walkable mesh, and a short ray up from that edge.
class MeasureSpaceAround : public platform::Component {
public:
    void update() override;

    // Thirty debug lines around center in the horizontal plane.
    static void DrawCircle(const platform::Vector3& center, float radius,
                           const platform::Color& color);
};

}  // namespace crowd
