#pragma once

#include <array>
#include <memory>

#include "platform/core/vector3.hpp"

class dtCrowd;
class dtNavMesh;
class dtQueryFilter;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace platform {

class CrowdUpdate;

// DetourCrowd with room that grows with the number of agents (moving every agent, its path
// included, to a larger crowd), and one query filter per area mask in use. The crowd steps
// with the engine's own update on every core (CrowdUpdate), or, as the reference it must
// match, with dtCrowd::update.
class AgentCrowd {
  public:
    AgentCrowd(dtNavMesh& mesh, float maxAgentRadius);
    ~AgentCrowd();
    AgentCrowd(const AgentCrowd&) = delete;
    AgentCrowd& operator=(const AgentCrowd&) = delete;

    // Index of the new agent; it keeps that index until removed.
    int add(const Vector3& position, const dtCrowdAgentParams& params);
    void remove(int index);
    dtCrowdAgent& agent(int index);
    const dtCrowdAgent& agent(int index) const;
    void setParams(int index, const dtCrowdAgentParams& params);
    int capacity() const { return capacity_; }
    // Grows the room to capacity now, if it is smaller.
    void reserve(int capacity);
    int count() const { return count_; }

    // The filter slot for an area mask (slot 0 walks every area).
    unsigned char filterFor(int areaMask);
    const dtQueryFilter& filter(unsigned char slot) const;

    bool requestMoveTarget(int index, unsigned int polygon, const Vector3& position);
    void resetMoveTarget(int index);
    void update(float deltaTime);

    // Steps every crowd with dtCrowd::update instead of the engine's update (class-wide;
    // off after a reset).
    static void setReferenceUpdate(bool reference);
    static bool referenceUpdate();
    static void resetClassWide();

    // Avoidance configurations, from the cheapest to the best.
    static constexpr int QualityLevels = 4;

  private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

    // Adds as dtCrowd::addAgent does, into the lowest free slot, looking from firstFree (no
    // slot below it is free) and moving it past the slot taken; -1 when the crowd is full.
    static int place(dtCrowd& crowd, int capacity, int& firstFree, const float* pos,
                     const dtCrowdAgentParams& params);

    CrowdPtr makeCrowd(int capacity) const;
    void grow(int capacity);

    dtNavMesh& mesh_;
    float maxAgentRadius_;
    int capacity_ = 0;
    int count_ = 0;
    int firstFree_ = 0;  // no slot below it is free
    CrowdPtr crowd_;
    std::unique_ptr<CrowdUpdate> engineUpdate_;
    std::array<int, 16> filterMasks_{};
    int filtersUsed_ = 1;
    bool filterWarningGiven_ = false;
};

}  // namespace platform
