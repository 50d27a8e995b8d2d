#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "apps/folkvale/population_probe.hpp"
#include "apps/folkvale/run_summary.hpp"
#include "apps/folkvale/scene_choice.hpp"
#include "apps/folkvale/simulate_options.hpp"

namespace platform {
class World;
}

namespace folkvale {

// `folkvale simulate`: runs a scene headless with a fixed frame step, samples the crowd,
// shows progress and writes the report folder. The same seed and options give the same
// report, byte for byte (but for summary.json's "measured" block).
class Simulation {
  public:
    using ProbeFactory = std::function<std::unique_ptr<PopulationProbe>(platform::World&)>;

    static constexpr float kFrameStep = 1.0f / 60.0f;

    Simulation(SimulateOptions options, std::ostream& out, bool terminal);

    // The probe reading the crowd; the real crowd's unless a test gives another.
    void setProbeFactory(ProbeFactory factory) { probeFactory_ = std::move(factory); }

    // Checks the options against the files they name (the scene, the population file, the
    // report folder). Nothing is written. False with one line saying what is wrong.
    bool prepare(std::string& error);
    // Runs (after a successful prepare) and writes the report. False with why in error when
    // the report cannot be written.
    bool run(std::string& error);

    const RunSummary& summary() const { return summary_; }

  private:
    bool writeReport(platform::World& world, PopulationProbe& probe, std::string& error);

    SimulateOptions options_;
    std::ostream& out_;
    bool terminal_;
    ProbeFactory probeFactory_;
    std::optional<SceneChoice> scene_;
    std::string populationFile_;                // the file the crowd's population comes from
    std::optional<std::string> populationXml_;  // the text it reads in its place, if any
    RunSummary summary_;
};

}  // namespace folkvale
