#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/vector3.hpp"
#include "platform/core/world_service.hpp"

namespace crowd {

class BehaviorAI;
class Gajo;
struct NeighbourScan;

// Works out, on every core just before the routines run, the neighbourhood scan of each
// citizen whose behaviour tick is due this frame, into the citizen's own buffer. While the
// routines run, the World logs what changes (moves, links, deaths, births...); a tick takes
// its prepared scan only when no person that changed stood, then or now, where the scan
// looked, and scans for itself otherwise, so the answers are those of one thread. On one
// thread nothing is prepared.
class SensingPrepass : public platform::WorldService {
  public:
    using WorldService::WorldService;

    void beforeRoutines(float deltaTime) override;
    void afterUpdate(float deltaTime) override;

    // Whether the scan prepared for ai still holds for a citizen standing at here.
    bool holds(const BehaviorAI& ai, const platform::Vector3& here);

    // Scans prepared in the last pass, and how many of them the ticks took; and in all
    // passes so far.
    std::size_t prepared() const { return prepared_; }
    std::size_t taken() const { return taken_; }
    std::size_t preparedInAll() const { return preparedInAll_; }
    std::size_t takenInAll() const { return takenInAll_; }

  private:
    // Where a person that changed stood, its place in the scene's order, and whether only
    // its link changed (which matters only to the choice of partners).
    struct Mark {
        double x;
        double z;
        std::array<std::size_t, 2> order;
        bool linkOnly;
    };
    struct Seen {
        const Gajo* gajo = nullptr;
        platform::Vector3 position;
        std::array<std::size_t, 2> order{};
    };

    void stop();
    // Reads what the World logged since the last look.
    void catchUp();
    void mark(const Gajo& g, bool linkOnly);
    bool touches(const NeighbourScan& scan) const;

    std::uint64_t pass_ = 0;
    bool active_ = false;
    std::vector<BehaviorAI*> due_;
    std::vector<Seen> seen_;  // by person slot, as the grid held them when the scans were made
    std::size_t personsSeen_ = 0;
    std::uint64_t personsVersion_ = 0;
    std::size_t registrySize_ = 0;
    std::size_t prepared_ = 0;
    std::vector<Mark> marks_;  // every change read from the log in this pass
    std::size_t logRead_ = 0;
    std::size_t personsRead_ = 0;
    bool lost_ = false;  // anything may have changed
    std::size_t taken_ = 0;
    std::size_t preparedInAll_ = 0;
    std::size_t takenInAll_ = 0;
};

}  // namespace crowd
