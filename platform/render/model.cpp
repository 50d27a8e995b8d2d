/*
 * Finds parts by name, counts corners and measures bounds for a model and its parts. Both bounds
 * methods widen a lo/hi pair with extend and let box turn it into a centre and size; poses play no
 * part in it.
 */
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

// With duplicate names the first part wins. The pointer goes into `parts`, so changing that list
// can invalidate it.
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

namespace {

void extend(const std::vector<Vector3>& positions, Vector3& lo, Vector3& hi) {
    for (const Vector3& v : positions) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
}

void box(const Vector3& lo, const Vector3& hi, Vector3& centre, Vector3& size) {
    // Still inverted means no corner was seen; an empty part or model gets a zero box.
    if (lo.x > hi.x) {
        centre = size = Vector3::zero();
        return;
    }
    // Corners from x = -1 to 3 give centre 1 and size 4.
    centre = (lo + hi) * 0.5f;
    size = hi - lo;
}

constexpr float kBig = std::numeric_limits<float>::max();

}  // namespace

void ModelPart::bounds(Vector3& centre, Vector3& size) const {
    // Starts inside out so that the first corner sets both ends.
    Vector3 lo{kBig, kBig, kBig};
    Vector3 hi{-kBig, -kBig, -kBig};
    extend(positions, lo, hi);
    box(lo, hi, centre, size);
}

void Model::bounds(Vector3& centre, Vector3& size) const {
    Vector3 lo{kBig, kBig, kBig};
    Vector3 hi{-kBig, -kBig, -kBig};
    for (const ModelPart& p : parts) extend(p.positions, lo, hi);
    box(lo, hi, centre, size);
}

}  // namespace platform
