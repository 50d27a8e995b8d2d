#pragma once

#include <string>
#include <vector>

namespace platform {

// Ctrl-C (SIGINT) or SIGTERM during a run: while a StopRequest lives, either signal is only
// noted, so the program can stop at the end of its frame and leave its files whole (a
// report of the time run, a closed store). A second signal of the same kind ends the
// program at once, as it would without this.
class StopRequest {
  public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // The signal caught since the StopRequest was made, or 0.
    static int signal();
    // "SIGINT", "SIGTERM".
    static const char* name(int signal);
    // Files and empty folders (in the order given) removed when a second signal ends the
    // program, so what it made for the run alone is not left behind; nullptr for none. The
    // list must stay as it is while it is given.
    static void removeOnSecondSignal(const std::vector<std::string>* paths);
};

}  // namespace platform
