/*
 * Weighs each motion by how far the sampled point has moved from it towards every other motion,
 * keeps the smallest result and scales the weights to sum to 1.
 */
#include "platform/anim/blend_tree.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/mathf.hpp"

namespace platform {

void BlendTree::weights(float x, float y, std::vector<float>& out) const {
    const std::size_t n = motions.size();
    out.assign(n, 0.0f);
    if (n == 0) return;
    if (n == 1) {
        out[0] = 1.0f;
        return;
    }
    const Vector2 p{x, y};
    float total = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 pi = motions[i].position;
        float w = 1.0f;
        for (std::size_t j = 0; j < n && w > 0.0f; ++j) {
            if (j == i) continue;
            const Vector2 edge = motions[j].position - pi;
            const float sq = edge.x * edge.x + edge.y * edge.y;
            // Motions at the same position give no direction and would divide by zero, so they
            // don't limit each other.
            if (sq <= 0.0f) continue;
            const Vector2 rel = p - pi;
            // With motions at (0,0) and (1,0) and the point at (0.25,0), this gives 0.75 for the
            // first and 0.25 for the second.
            const float h = 1.0f - (rel.x * edge.x + rel.y * edge.y) / sq;
            w = std::min(w, Mathf::clamp01(h));
        }
        out[i] = w;
        total += w;
    }
    if (total > 0.0f) {
        for (float& w : out) w /= total;
        return;
    }
    // Cannot happen with distinct positions; the nearest motion keeps the blend defined.
    std::size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i) {
        const float d = Vector2::distance(p, motions[i].position);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    out[nearest] = 1.0f;
}

}  // namespace platform
