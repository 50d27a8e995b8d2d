#pragma once

#include <optional>
#include <vector>

#include "apps/folkvale/agent_record.hpp"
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
    // The view's people alone (citizens and followers), for a display that asks every frame.
    virtual std::vector<TownView::Person> people() const { return view().people; }
    // Citizens created since the run began (the starting population and descendants).
    virtual int citizensCreated() const = 0;

    // The extremes over every frame observed: citizens alive (from the frame in which the
    // starting population is complete; before it, over the frames so far) and zombies.
    struct Extremes {
        std::optional<int> aliveLowest;
        std::optional<int> aliveHighest;
        int zombiesHighest = 0;
    };
    virtual Extremes extremes() const { return {}; }
    // Every citizen now, in registry order.
    virtual std::vector<AgentRecord> agents() const { return {}; }
    // The crowd's figures of the progress line as they are now (between samples too).
    struct LiveFigures {
        int citizensAlive = 0;
        int zombies = 0;
        int linksInProgress = 0;
        std::optional<double> shannon;  // none while nobody is alive
    };
    virtual std::optional<LiveFigures> live() const { return std::nullopt; }
    // Whether the starting population is all there (it appears one citizen at a time).
    virtual bool startingPopulationComplete() const { return true; }
};

}  // namespace folkvale
