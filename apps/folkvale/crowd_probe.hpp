#pragma once

#include <vector>

#include "apps/folkvale/population_probe.hpp"

namespace platform {
class World;
}

namespace folkvale {

// The population probe of the real crowd: reads the citizen registry, the citizens' life
// states, metabolisms and decision engines.
class CrowdProbe : public PopulationProbe {
  public:
    explicit CrowdProbe(platform::World& world);

    void observeFrame() override;
    PopulationSample sample(double gameTime) override;
    TownView view() const override;
    int citizensCreated() const override;

  private:
    platform::World& world_;
    // Life state of each registry slot at the previous frame, to count rebirths.
    std::vector<int> lastStates_;
    int rebirths_ = 0;
};

}  // namespace folkvale
