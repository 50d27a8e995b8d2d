#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace folkvale {

class Simulation;
struct SimulateOptions;
struct ViewOptions;

// The `folkvale` program: its commands (simulate, view, export, validate), their options and
// exit statuses: 0 when the command did its job, 2 for a bad command line or bad input
// (one message on the error stream naming the option or the file; nothing written), 1 when
// a report or file could not be written, 128 + the signal (130 SIGINT, 143 SIGTERM) when a
// run was interrupted and its report written for the time run.
class CommandLine {
  public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadInput = 2;
    static constexpr int kInterrupted = 128;  // plus the signal

    // outIsTerminal: progress is a live line rather than one line per tenth of the run.
    CommandLine(std::ostream& out, std::ostream& err, bool outIsTerminal);

    // Shows a prepared run in a window: an exit status, and why in error when it is not 0.
    using ViewRunner =
        std::function<int(Simulation& run, const ViewOptions& options, std::string& error)>;

    // args[0] is the program's name.
    int run(const std::vector<std::string>& args);

    // The options of `simulate` from its words (those after "simulate"), with the same
    // checks and messages; false and what is wrong in error. For programs that start runs
    // themselves.
    static bool simulateOptions(const std::vector<std::string>& words, SimulateOptions& options,
                                std::string& error);

    // How `view` opens its window; without one, `view` tells that this build has none.
    void setViewRunner(ViewRunner runner) { viewRunner_ = std::move(runner); }

    static constexpr const char* kNoWindow =
        "this build has no window (no folkvale-view beside this program: it is built only "
        "with FOLKVALE_WINDOW, SDL2, OpenGL and Dear ImGui); use folkvale simulate";

  private:
    std::ostream& out_;
    std::ostream& err_;
    bool terminal_;
    ViewRunner viewRunner_;
};

}  // namespace folkvale
