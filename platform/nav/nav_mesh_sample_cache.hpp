#pragma once

#include <cstdint>

#include "platform/core/vector3.hpp"
#include "platform/nav/nav_mesh_hit.hpp"

namespace platform {

class NavMesh;

// One caller's last NavMesh::samplePosition, kept with the question it answered: the same
// question (the same bits of point and distance, the same areas) of the same unchanged
// mesh gets the same answer without a second search. An agent whose body stood still
// since the last sample asks exactly that.
class NavMeshSampleCache {
  public:
    bool samplePosition(const NavMesh& mesh, const Vector3& point, float maxDistance,
                        int areaMask, NavMeshHit& hit);
    // Whether samplePosition would answer this question without a search.
    bool answers(const NavMesh& mesh, const Vector3& point, float maxDistance,
                 int areaMask) const;

  private:
    bool valid_ = false;
    const NavMesh* mesh_ = nullptr;
    std::uint64_t meshGeneration_ = 0;
    Vector3 point_;
    float maxDistance_ = 0.0f;
    int areaMask_ = 0;
    bool found_ = false;
    NavMeshHit answer_;
};

}  // namespace platform
