/*
 * Every frame, asks the navigation mesh for the edge closest to this object and draws the
 * clearance as a cyan circle whose radius is the distance to that edge. It only draws and keeps no
 * state between frames.
 */
#include "crowd/population/measure_space_around.hpp"

#include <cmath>

#include "platform/core/debug.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace crowd {

void MeasureSpaceAround::update() {
    const platform::Vector3 position = transform().position();
    platform::NavMeshHit hit;
    // Without an edge hit there is no radius to show, so nothing is drawn this frame.
    if (!world().service<platform::NavMesh>().findClosestEdge(position, hit,
                                                              platform::NavMesh::AllAreas))
        return;
    DrawCircle(position, hit.distance, platform::Color::cyan());
    platform::Debug::drawRay(hit.position, platform::Vector3::up(), platform::Color::cyan());
}

void MeasureSpaceAround::DrawCircle(const platform::Vector3& center, float radius,
                                    const platform::Color& color) {
    constexpr int kSegments = 30;
    platform::Vector3 previous = center + platform::Vector3(radius, 0.0f, 0.0f);
    for (int k = 1; k <= kSegments; ++k) {
        // Steps of 12 degrees; the last, k = 30, comes back to the full turn and closes the circle
        // at its starting point.
        const float angle =
            2.0f * platform::Mathf::PI * static_cast<float>(k) / static_cast<float>(kSegments);
        const platform::Vector3 next =
            center + platform::Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
        platform::Debug::drawLine(previous, next, color);
        previous = next;
    }
}

}  // namespace crowd
