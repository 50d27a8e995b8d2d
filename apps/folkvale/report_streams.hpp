#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "apps/folkvale/agents_csv.hpp"
#include "apps/folkvale/events_csv.hpp"
#include "apps/folkvale/population_probe.hpp"
#include "apps/folkvale/simulate_options.hpp"

namespace folkvale {

// The report files written while a run goes on rather than at its end: events.csv (unless
// --no-events) and agents.csv (with --agents, a row per citizen at 0, when the starting
// population is complete, and every SECONDS).
class ReportStreams {
  public:
    // Before the scene loads, so no event is missed. False (and why in error) when a file
    // cannot be made.
    bool open(const std::filesystem::path& folder, const SimulateOptions& options,
              std::string& error);
    // After every frame: agents.csv's rows when due (at 0 after the first frame). True when
    // it wrote them.
    bool observe(double gameTime, const PopulationProbe& probe);
    // agents.csv's rows at a moment of note (the starting population complete), with --agents.
    void snapshot(double gameTime, const PopulationProbe& probe);
    bool close(std::string& error);
    std::int64_t events() const { return events_.rows(); }

  private:
    static constexpr double kSlack = 1e-6;  // the float frame step does not add up exactly

    EventsCsv events_;
    AgentsCsv agents_;
    std::optional<double> agentsEvery_;
    int nextAgents_ = 0;
};

}  // namespace folkvale
