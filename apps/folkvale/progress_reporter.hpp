#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace folkvale {

// Tells how far a run has got. On a terminal one line is rewritten in place (at most a few
// times per wall second); elsewhere (a file, a pipe) one line is written at every tenth of
// the run.
class ProgressReporter {
  public:
    struct Figures {
        double gameTime = 0.0;
        double totalGameTime = 0.0;
        int citizensAlive = 0;
        int zombies = 0;
        int linksInProgress = 0;
        std::optional<double> shannon;  // empty while nobody is alive
        double simSecondsPerWallSecond = 0.0;
    };

    // wallSeconds tells the wall time since some fixed moment.
    ProgressReporter(std::ostream& out, bool terminal, std::function<double()> wallSeconds);

    void update(const Figures& figures);
    // The last line (on a terminal, ends it so later output starts on a line of its own).
    void finish(const Figures& figures);

    // "[ 40%] game 240/600 s | citizens 58 | zombies 1 | links 3 | H 1.921 | 35.2 sim s/wall s"
    static std::string formatLine(const Figures& figures);

  private:
    std::ostream& out_;
    bool terminal_;
    std::function<double()> wallSeconds_;
    double lastDraw_ = -1.0;
    int tenthsWritten_ = 0;
};

}  // namespace folkvale
