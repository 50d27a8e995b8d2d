#pragma once

#include <array>
#include <string>
#include <vector>

#include "apps/folkvale/population_probe.hpp"
#include "crowd/population/log.hpp"

namespace platform {
class World;
}

namespace folkvale {

// The population probe of the real crowd: reads the factory's registries and anchors, the
// citizens' life states, metabolisms, decision engines, chains and memory snapshots, the
// workers' stock, the followers, and the statistics log's indices (whose line it has
// written to the debug log at every sample).
class CrowdProbe : public PopulationProbe {
  public:
    explicit CrowdProbe(platform::World& world);

    void observeFrame() override;
    PopulationSample sample(double gameTime) override;
    TownView view() const override;
    int citizensCreated() const override;

    // The statistics log's indices now, with their line written to the debug log: by the
    // scene's log when it has one, otherwise in its words. The line is also given in line.
    static crowd::Log::Indices writeIndices(platform::World& world, std::string* line = nullptr);

  private:
    struct Seen {
        int state = 0;  // life state at the previous frame
        int ticks = 0;  // behaviour ticks counted so far
    };

    platform::World& world_;
    std::vector<Seen> seen_;  // one per registry slot
    int rebirths_ = 0;
    std::array<int, kActionLabels.size()> actions_{};  // since the previous sample
};

}  // namespace folkvale
