#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "apps/rooster/play_options.hpp"

namespace rooster {

// The `rooster` program: the game in a window, or the same game headless. Exit statuses: 0
// when the run ended as asked, 2 for a bad command line (one message on the error stream
// naming the option; nothing run or written), 1 when no window could be made or the
// screenshot could not be written, 128 + the signal (130, 143) when SIGINT or SIGTERM ended
// the run (at the end of a frame, the progress store closed). At the end of a run the state
// a script checks (frames, scene, level, coins) goes to the output stream.
class CommandLine {
  public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadInput = 2;
    static constexpr int kInterrupted = 128;  // plus the signal

    CommandLine(std::ostream& out, std::ostream& err);

    // args[0] is the program's name.
    int run(const std::vector<std::string>& args);

    // Whether this build can open a window.
    static bool hasWindow();

  private:
    // Checks that need more than one option or the file system; false (and the message on
    // the error stream) when the command line cannot run.
    bool check(const PlayOptions& options);
    int play(const PlayOptions& options);
    int playUntilStopped(const PlayOptions& options);

    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace rooster
