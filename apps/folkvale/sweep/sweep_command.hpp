#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/folkvale/simulate_options.hpp"
#include "apps/folkvale/sweep/slurm_array.hpp"
#include "apps/folkvale/sweep/sweep_plan.hpp"
#include "apps/folkvale/sweep/sweep_tables.hpp"

namespace folkvale {

// `folkvale sweep PLAN`: every point x seed of a plan as an independent run, on this
// machine's cores or as a Slurm job array, and the sweep's tables and charts. Exit status:
// 0 when every run is complete, 1 when one failed (or is missing after --collect) or an
// output could not be written, 2 for a bad command line or plan.
class SweepCommand {
public:
    explicit SweepCommand(CLI::App& app);

    bool parsed() const { return command_->parsed(); }
    int run(std::ostream& out, std::ostream& err, bool terminal);
    // The program each run starts (default: this one).
    void setProgram(std::filesystem::path program) { program_ = std::move(program); }

private:
    int runHere(const SweepPlan& plan, const std::vector<SweepRun>& runs, std::ostream& out,
                std::ostream& err, bool terminal, bool alone);
    // `locked`: the caller holds the folder alone already.
    // `cost`: measureRun's line, printed and kept in the script (empty on a resubmission).
    int submit(const SweepPlan& plan, std::size_t tasks, const std::vector<std::size_t>& only,
               std::ostream& out, std::ostream& err, bool locked, const std::string& cost = "");
    SlurmArray arrayOf(const SweepPlan& plan, std::size_t tasks) const;
    // " --set-file F --set S ...": the sweep's own settings, for the commands it suggests.
    std::string settingArguments() const;
    int collect(const SweepPlan& plan, const std::vector<SweepRun>& runs, std::ostream& out,
                std::ostream& err);
    std::vector<SweepResult> results(const SweepPlan& plan, const std::vector<SweepRun>& runs) const;
    bool writeOutputs(const SweepPlan& plan, const std::vector<SweepResult>& results,
                      std::string& error) const;
    bool checkPoints(const SweepPlan& plan, const std::vector<SweepRun>& runs, std::string& error) const;
    SimulateOptions optionsOf(const SweepPlan& plan, const SweepRun& run) const;
    // What a task asks of a node, as measured here: the run with the most citizens run for a
    // little game time in a process of its own, as a task runs it. One line, or why not.
    std::string measureRun(const SweepPlan& plan, const std::vector<SweepRun>& runs) const;

    CLI::App* command_ = nullptr;
    std::filesystem::path program_;
    std::string planFile_;
    unsigned jobs_ = 0;
    unsigned threads_ = 1;
    std::optional<std::string> out_;
    SimulateOptions extra_;
    bool analyseOutputs(const SweepPlan& plan, const std::vector<SweepResult>& results, std::ostream& out,
                        std::string& error) const;

    bool slurm_ = false, dryRun_ = false, collect_ = false, resubmit_ = false, analyse_ = false;
    std::string partition_, time_, account_, qos_, mem_;
    std::vector<std::string> sbatchOptions_;
    std::optional<std::size_t> task_;
    std::filesystem::path folder_;
};

}  // namespace folkvale
