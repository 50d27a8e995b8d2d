/*
 * Measures each point's distance from a ray and returns the index of the nearest one within a
 * reach that widens with distance.
 */
#include "apps/folkvale/citizen_picker.hpp"

namespace folkvale {

using platform::Vector3;

std::optional<std::size_t> CitizenPicker::nearest(const Vector3& origin, const Vector3& direction,
                                                  const std::vector<Vector3>& points) {
    const Vector3 along = direction.normalized();
    // A direction of no length gives no ray to measure from.
    if (along.sqrMagnitude() == 0.0f) return std::nullopt;
    std::optional<std::size_t> best;
    float bestOff = 0.0f;
    float bestAhead = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 offset = points[i] - origin;
        const float ahead = Vector3::dot(offset, along);
        if (ahead <= 0.0f) continue;
        // What is left of the offset without its part along the ray is the perpendicular distance.
        // At 100 ahead the reach is 1 + 1.2 = 2.2.
        const float off = (offset - along * ahead).magnitude();
        if (off > kReach + kReachPerMetre * ahead) continue;
        if (!best || off < bestOff || (off == bestOff && ahead < bestAhead)) {
            best = i;
            bestOff = off;
            bestAhead = ahead;
        }
    }
    return best;
}

}  // namespace folkvale
