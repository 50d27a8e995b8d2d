/*
 * Repeats the stored answer when the last question comes again, and otherwise searches the mesh
 * and stores the new question with its answer.
 */
#include "platform/nav/nav_mesh_sample_cache.hpp"

#include "platform/core/same_bits.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace platform {

bool NavMeshSampleCache::answers(const NavMesh& mesh, const Vector3& point, float maxDistance,
                                 int areaMask) const {
    // The mesh pointer is only compared here; a different generation number also forces a new
    // search.
    return valid_ && mesh_ == &mesh && meshGeneration_ == mesh.generation() &&
           areaMask_ == areaMask && sameBits(point_, point) && sameBits(maxDistance_, maxDistance);
}

bool NavMeshSampleCache::samplePosition(const NavMesh& mesh, const Vector3& point,
                                        float maxDistance, int areaMask, NavMeshHit& hit) {
    if (answers(mesh, point, maxDistance, areaMask)) {
        hit = answer_;
        return found_;
    }
    // A search that finds nothing is stored as well, so asking again returns false without
    // searching.
    found_ = mesh.samplePosition(point, maxDistance, areaMask, answer_);
    valid_ = true;
    mesh_ = &mesh;
    meshGeneration_ = mesh.generation();
    point_ = point;
    maxDistance_ = maxDistance;
    areaMask_ = areaMask;
    hit = answer_;
    return found_;
}

}  // namespace platform
