#pragma once

#include <array>
#include <string>
#include <vector>

#include "apps/folkvale/event_tally.hpp"
#include "apps/folkvale/population_probe.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/population/log.hpp"

namespace crowd {
class GajoCitizen;
}

namespace platform {
class World;
}

namespace folkvale {

// The population probe of the real crowd: reads the factory's registries and anchors, the
// citizens' life states, metabolisms, decision engines, chains and memory snapshots, the
// workers' stock, the followers, and the statistics log's indices (whose line it has
// written to the debug log at every sample with living citizens); counts the crowd's
// events between samples from its event stream.
class CrowdProbe : public PopulationProbe {
  public:
    explicit CrowdProbe(platform::World& world);
    CrowdProbe(const CrowdProbe&) = delete;
    CrowdProbe& operator=(const CrowdProbe&) = delete;

    void observeFrame() override;
    PopulationSample sample(double gameTime) override;
    TownView view() const override;
    std::vector<TownView::Person> people() const override;
    int citizensCreated() const override;
    Extremes extremes() const override;
    std::vector<AgentRecord> agents() const override;
    bool startingPopulationComplete() const override { return complete_; }
    std::optional<LiveFigures> live() const override;

    // What a citizen is doing, as the map and the viewer colour it.
    static Activity activity(const crowd::GajoCitizen& citizen);

    // The statistics log's indices now, with their line written to the debug log: by the
    // scene's log when it has one, otherwise in its words. The line is also given in line.
    static crowd::Log::Indices writeIndices(platform::World& world, std::string* line = nullptr);

  private:
    platform::World& world_;
    std::vector<int> ticksSeen_;  // behaviour ticks counted so far, one per registry slot
    std::array<int, kActionLabels.size()> actions_{};  // since the previous sample
    EventTally tally_;
    crowd::CrowdEvents::Subscription events_;
    Extremes extremes_;
    Extremes filling_;  // while the starting population is still appearing
    bool complete_ = false;
};

}  // namespace folkvale
