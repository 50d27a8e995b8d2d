#include "platform/nav/nav_mesh_sample_cache.hpp"

#include <bit>

#include "platform/nav/nav_mesh.hpp"

namespace platform {

NavMeshSampleCache::Bits NavMeshSampleCache::bitsOf(const Vector3& point, float maxDistance) {
    // Bits, not values: -0 and +0, or two NaNs, are different questions to the mesh.
    return {std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
            std::bit_cast<std::uint32_t>(point.z), std::bit_cast<std::uint32_t>(maxDistance)};
}

bool NavMeshSampleCache::samplePosition(const NavMesh& mesh, const Vector3& point,
                                        float maxDistance, int areaMask, NavMeshHit& hit) {
    const Bits question = bitsOf(point, maxDistance);
    if (valid_ && mesh_ == &mesh && meshGeneration_ == mesh.generation() &&
        areaMask_ == areaMask && question_ == question) {
        hit = answer_;
        return found_;
    }
    found_ = mesh.samplePosition(point, maxDistance, areaMask, answer_);
    valid_ = true;
    mesh_ = &mesh;
    meshGeneration_ = mesh.generation();
    question_ = question;
    areaMask_ = areaMask;
    hit = answer_;
    return found_;
}

}  // namespace platform
