/*
 * Writes the event and agent files during a run: open starts the chosen ones, observe adds agent
 * rows when they fall due, and close ends both.
 */
#include "apps/folkvale/report_streams.hpp"

namespace folkvale {

bool ReportStreams::open(const std::filesystem::path& folder, const SimulateOptions& options,
                         std::string& error) {
    if (options.events && !events_.open(folder / "events.csv", error)) return false;
    agentsEvery_ = options.agentsEvery;
    nextAgents_ = 0;
    return !agentsEvery_ || agents_.open(folder / "agents.csv", error);
}

bool ReportStreams::observe(double gameTime, const PopulationProbe& probe) {
    if (!agentsEvery_) return false;
    // Multiplying avoids accumulated rounding: at every 10 s the third moment is 2 * 10 = 20, and
    // rows carry that time, not the frame's.
    const double due = nextAgents_ * *agentsEvery_;
    if (gameTime < due - kSlack) return false;
    agents_.add(due, probe.agents());
    ++nextAgents_;
    return true;
}

void ReportStreams::snapshot(double gameTime, const PopulationProbe& probe) {
    if (agentsEvery_) agents_.add(gameTime, probe.agents());
}

bool ReportStreams::close(std::string& error) {
    // Both files are closed even if the first fails.
    const bool events = events_.close(error);
    return agents_.close(error) && events;
}

}  // namespace folkvale
