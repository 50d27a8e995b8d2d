#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/folkvale/population_probe.hpp"
#include "apps/folkvale/progress_reporter.hpp"
#include "apps/folkvale/run_summary.hpp"
#include "apps/folkvale/scene_choice.hpp"
#include "apps/folkvale/simulate_options.hpp"
#include "crowd/population/population_db.hpp"
#include "platform/core/settings_overrides.hpp"

namespace platform {
class World;
}

namespace folkvale {

class AnchorCheck;

// `folkvale simulate`: runs a scene headless with a fixed frame step, samples the crowd,
// shows progress and writes the report folder. The same seed and options give the same
// report, byte for byte (but for summary.json's "measured" block).
class Simulation {
  public:
    using ProbeFactory = std::function<std::unique_ptr<PopulationProbe>(platform::World&)>;

    static constexpr float kFrameStep = 1.0f / 60.0f;

    Simulation(SimulateOptions options, std::ostream& out, bool terminal);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The probe reading the crowd; the real crowd's unless a test gives another.
    void setProbeFactory(ProbeFactory factory) { probeFactory_ = std::move(factory); }
    // The command named in the summary table ("simulate" unless told).
    void setCommand(std::string name) { summary_.command = std::move(name); }

    // The report's files; a run removes those of an earlier run before it starts, so a
    // folder never mixes two runs.
    static const std::vector<std::string>& reportFiles();

    // Checks the options against the files they name (the scene, the population file, the
    // report folder). Nothing is written. False with one line saying what is wrong.
    bool prepare(std::string& error);
    // What the person should know before the run (after prepare), one line each.
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Runs (after a successful prepare) and writes the report. False with why in error when
    // the report cannot be written. SIGINT or SIGTERM stops it at the end of the frame; the
    // report then covers the game time run and says it was interrupted.
    bool run(std::string& error);
    // The signal that stopped the last run, or 0.
    int interruptedBy() const { return summary_.interruptedBy; }

    // The same run for a program that drives the frames itself (the window viewer): start
    // after prepare, then one afterFrame for every world step while running, then finish,
    // which writes the report of the time run so far (false with why in error when it cannot
    // be written, or when start could not make the report folder).
    bool start(std::string& error);
    bool running() const;
    // How many of the next `most` frames the run still has.
    int framesLeft(int most) const;
    void afterFrame();
    bool finish(std::string& error);
    // Between start and finish; null otherwise.
    platform::World* world() const;
    PopulationProbe* probe() const;
    // The progress line's figures as of the last frame (speed included, even when quiet).
    const ProgressReporter::Figures& figures() const;

    const RunSummary& summary() const { return summary_; }

  private:
    struct Live;

    void takeSample(double at);
    void spawnWholePopulation();
    bool refuseFatal(const std::string& populationText, const std::string& option,
                     const AnchorCheck& scene, std::string& error) const;
    bool writeReport(platform::World& world, PopulationProbe& probe, std::string& error);
    bool prepareSettings(std::string& error);

    SimulateOptions options_;
    std::ostream& out_;
    bool terminal_;
    ProbeFactory probeFactory_;
    std::optional<SceneChoice> scene_;
    std::string populationFile_;                // the file the crowd's population comes from
    std::optional<std::string> populationXml_;  // the text it reads in its place, if any
    // The run's own assets folder: for a population text of its own, or to hide the assets'
    // population file from a scene that has none.
    bool ownAssets_ = false;
    RunSummary summary_;
    platform::SettingsOverrides settings_;         // --set-file and --set, checked
    std::optional<crowd::populationDB> population_;  // the population file's values in force
    std::vector<std::string> warnings_;
    std::unique_ptr<Live> live_;
};

}  // namespace folkvale
