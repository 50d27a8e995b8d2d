#pragma once

#include "apps/folkvale/population_sample.hpp"
#include "apps/folkvale/town_view.hpp"

namespace folkvale {

// What the reports need to know about a running crowd. The run calls observeFrame after
// every frame (so events between samples, such as rebirths and behaviour ticks, are
// counted), and sample at every sampling moment.
class PopulationProbe {
  public:
    virtual ~PopulationProbe() = default;

    virtual void observeFrame() = 0;
    // The figures now; the action counts are those since the previous sample.
    virtual PopulationSample sample(double gameTime) = 0;
    virtual TownView view() const = 0;
    // Citizens created since the run began (the starting population and descendants).
    virtual int citizensCreated() const = 0;
};

}  // namespace folkvale
