#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace folkvale {

// The `folkvale` program: its commands (simulate, export, validate), their options and
// exit statuses: 0 when the command did its job, 2 for a bad command line or bad input
// (one message on the error stream naming the option or the file; nothing written), 1 when
// a report or file could not be written.
class CommandLine {
  public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadInput = 2;

    // outIsTerminal: progress is a live line rather than one line per tenth of the run.
    CommandLine(std::ostream& out, std::ostream& err, bool outIsTerminal);

    // args[0] is the program's name.
    int run(const std::vector<std::string>& args);

  private:
    std::ostream& out_;
    std::ostream& err_;
    bool terminal_;
};

}  // namespace folkvale
