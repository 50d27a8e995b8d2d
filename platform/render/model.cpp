#include "platform/render/model.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

Model Model::of(ModelPart part) {
    Model m;
    m.parts.push_back(std::move(part));
    return m;
}

const ModelPart* Model::part(std::string_view name) const {
    for (const ModelPart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

std::size_t Model::vertexCount() const {
    std::size_t n = 0;
    for (const ModelPart& p : parts) n += p.vertexCount();
    return n;
}

void Model::bounds(Vector3& centre, Vector3& size) const {
    constexpr float big = std::numeric_limits<float>::max();
    Vector3 lo{big, big, big};
    Vector3 hi{-big, -big, -big};
    for (const ModelPart& p : parts)
        for (const Vector3& v : p.positions) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
    if (lo.x > hi.x) {
        centre = size = Vector3::zero();
        return;
    }
    centre = (lo + hi) * 0.5f;
    size = hi - lo;
}

}  // namespace platform
