#pragma once

#include "apps/folkvale/population_sample.hpp"
#include "crowd/events/crowd_event.hpp"

namespace folkvale {

// Counts the crowd's events between two samples: the timeline's per-interval columns and
// the rebirths so far.
class EventTally {
  public:
    // zombiesNow: the zombies there are when counting begins.
    explicit EventTally(int zombiesNow = 0);

    void count(const crowd::CrowdEvent& event);
    // The counts since the last take, and a new interval begun.
    IntervalCounts take();
    int rebirthsSoFar() const { return rebirths_; }

  private:
    IntervalCounts interval_;
    int zombiesNow_ = 0;
    int rebirths_ = 0;
};

}  // namespace folkvale
