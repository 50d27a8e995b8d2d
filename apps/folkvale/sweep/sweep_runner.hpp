#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "apps/folkvale/simulate_options.hpp"
#include "apps/folkvale/sweep/sweep_plan.hpp"

namespace folkvale {

// Runs a sweep's runs as `folkvale simulate` processes, `jobs` at a time, each into its
// own report folder; runs already complete are skipped. A run that fails is recorded with
// its error and the others go on.
class SweepRunner {
public:
    struct Setup {
        std::filesystem::path program;  // the folkvale program
        std::filesystem::path folder;   // the sweep's --out
        SimulateOptions extra;          // the sweep's own --set and --set-file
        unsigned jobs = 1;
        unsigned threads = 1;  // the engine's threads in each run
        bool alone = true;  // no other sweep in the folder (an array task shares it with its job)
    };
    struct Outcome {
        std::size_t skipped = 0, ran = 0, failed = 0;
        std::size_t interrupted = 0, notStarted = 0;
        int stoppedBy = 0;  // the signal that stopped the sweep, or 0
    };

    SweepRunner(const SweepPlan& plan, Setup setup) : plan_(plan), setup_(std::move(setup)) {}

    // False (and why) when the sweep's folders cannot be made or a run cannot start.
    bool run(const std::vector<SweepRun>& runs, std::ostream& out, bool terminal, Outcome& outcome,
             std::string& error);

    // The arguments of `folkvale simulate` for one run.
    std::vector<std::string> arguments(const SweepRun& run) const;
    // The same for any run's options, on `threads` engine threads.
    static std::vector<std::string> arguments(const std::filesystem::path& program,
                                              const SimulateOptions& options, unsigned threads);
    SimulateOptions options(const SweepRun& run) const;

private:
    const SweepPlan& plan_;
    Setup setup_;
};

}  // namespace folkvale
