/*
 * Holds the text printed below the options in each command's help, and declares the functions that
 * word the version and a mistyped line. The footers are plain constants which the command line
 * attaches to its CLI11 commands before parsing. Nothing ties them to the code they describe, so a
 * change to a command's files, statuses or keys has to be repeated here by hand.
 */
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace folkvale {

// What `folkvale --help` and each command's --help say beyond their options (the files a
// command writes, its exit statuses, a sweep plan's keys), the version line, and the
// "did you mean" of a mistyped command or option.
struct CommandHelp {
    static std::string version();  // "folkvale 0.1.0 (commit 3c1ab34...)"

    // A message for a misspelled command or an unknown option of the command parsed (null
    // when none was): "\"simulat\" is not a command; did you mean \"simulate\"?". nullopt
    // when the mistake is another one.
    static std::optional<std::string> mistake(const CLI::App& app, const CLI::App* command,
                                              const std::vector<std::string>& args);

    // Shown after an unknown command and when no command is given. The list is typed out, so a new
    // command has to be added here and in the program's footer.
    static constexpr const char* kCommands =
        "the commands are simulate, view, sweep, settings, export and validate";

    // 130 and 143 are 128 plus the signal's number: SIGINT is 2 and SIGTERM is 15.
    static constexpr const char* kProgramFooter = R"(
Commands: folkvale simulate, view, sweep, settings, export, validate; each takes --help.
Exit statuses: 0 the command did its job; 1 a file could not be written; 2 a bad command
line or bad input (nothing written); 130, 143 simulate or view interrupted by SIGINT, SIGTERM.)";

    // Status 2 comes from the parser or from a failed prepare, 1 from a failed run. A failed run
    // is tested before an interruption, so an interrupted run whose report cannot be written ends
    // with 1.
    static constexpr const char* kSimulateFooter = R"(
Writes the report folder (--report, default out/<scene>-seed<S>): timeline.csv, events.csv
(unless --no-events), agents.csv (with --agents), params.json, summary.json, charts.png,
charts.svg, map.png, map.svg and debug.log.

Exit status: 0 the run is done and its report written; 1 a report file could not be written;
2 a bad command line or bad input (nothing written); 130, 143 interrupted by SIGINT, SIGTERM
(the report covers the game time run).)";

    // The case of a build without a window is decided before a simulation is made, when no view
    // runner is set. The other statuses after a successful prepare are the runner's own, passed on
    // unchanged.
    static constexpr const char* kViewFooter = R"(
Writes the same report folder as simulate when the window closes: timeline.csv, events.csv,
agents.csv (with --agents), params.json, summary.json, charts.png, charts.svg, map.png,
map.svg, debug.log; and --screenshot FILE (PNG) with --frames.

Exit status: 0 done; 1 a report file could not be written, or there is no display; 2 a bad
command line or bad input, or a build without a window (nothing written); 130, 143
interrupted by SIGINT, SIGTERM.)";

    // The three statuses mirror PopulationExport::Status: Written is 0, BadInput is 2 and whatever
    // remains is 1.
    static constexpr const char* kExportFooter = R"(
Writes one population file: --out, default out/<scene>-population.xml (through a temporary
file and a rename, so an earlier file stays whole if writing fails).

Exit status: 0 written; 1 the file could not be written; 2 a bad command line, a scene
without a population manager, or an --out whose folder does not exist.)";

    // Status 2 has two sources, told apart by the stream: problems found in the file are listed on
    // standard output, while a file or scene that cannot be read is reported on standard error.
    static constexpr const char* kValidateFooter = R"(
Writes nothing: lists on standard output, with line numbers, what the population loader
would reject or skip.

Exit status: 0 the file is clean; 2 it has problems, or cannot be read.)";

    // Describes the plain listing; --json prints the same settings as a JSON list instead.
    static constexpr const char* kSettingsFooter = R"(
Writes nothing: lists on standard output, a line each, OBJECT/COMPONENT.FIELD (as --set
takes it), its type, its value in the scene's or template's file (marked default where the
file leaves it), the range a number must lie in, and what it means.

Exit status: 0 listed; 2 a bad command line or a scene that cannot be read.)";

    // The number of runs is points times seeds times replicates. A grid of 3 values by 4 gives 12
    // points, and seeds from 1 to 5 make that 60 runs. With replicates = 2, seed 3 runs as 3 and
    // 1000003. A sobol design with samples = 64 over 3 ranges draws 64 x 5 = 320 points.
    static constexpr const char* kSweepFooter = R"(
The plan (JSON, or TOML for a file ending in .toml):
  scene = "Town"             a name or a scene file, as --scene (default Town)
  minutes = 2                game time of every run (required unless varied)
  sample_every = 5           optional, as --sample-every
  population = "file.xml"    optional, as --population
  seeds = [1, 2, 3]          or seeds = { from = 1, to = 5 }
  replicates = 1             optional: runs of each seed (replicate r > 0 seeded s + r * 1000000)
  [set]   PATH = VALUE       settings every run gets
  [grid]  PATH = [VALUE ...] the settings varied, every value with every other
  or points = [{ PATH = VALUE, ... }, ...]   the points one by one
  or design = "random" | "lhs" | "sobol", samples = N, design_seed = S (optional, 1) and
     [ranges] PATH = [LOW, HIGH]   points drawn over ranges (sobol: N x (ranges + 2) points)
PATH is a --set path (OBJECT/COMPONENT.FIELD; folkvale settings lists them), or citizens,
minutes or population (the run's own options; population takes files, not a range).

Writes into --out (default out/<plan name>): runs/<point>-seed<S>/ (each run's report),
logs/<run>.txt and .failed, runs.csv, timelines.csv, sweep.png, sweep.svg; with --analyse
sensitivity.csv, sensitivity.png, sensitivity.svg; with --slurm sweep.sbatch.

Exit status: 0 every run complete; 1 a run failed (or is missing after --collect) or an
output could not be written; 2 a bad command line or plan (nothing run).)";
};

}  // namespace folkvale
