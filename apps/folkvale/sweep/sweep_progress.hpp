#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace folkvale {

// The sweep's progress: on a terminal one live line for the whole sweep (runs done,
// running, failed, the time left), redrawn as runs start and end; otherwise one line per
// run that ends.
class SweepProgress {
public:
    using Clock = std::function<double()>;  // wall seconds since the sweep started

    SweepProgress(std::ostream& out, bool terminal, std::size_t total, std::size_t skipped,
                  Clock clock);

    void started();
    // Redraws the live line (the time left moves on).
    void tick() { draw(); }
    enum class End { Done, Failed, Interrupted };
    void ended(const std::string& id, End how, const std::string& error, double seconds);
    void finish();

    // "ETA 1m 05s", or "ETA -" before the first run has ended.
    std::string eta() const;
    std::string line() const;

private:
    void draw();

    std::ostream& out_;
    bool terminal_;
    std::size_t total_;
    std::size_t done_;  // including those skipped as already complete
    std::size_t skipped_;
    std::size_t running_ = 0;
    std::size_t failed_ = 0;
    std::size_t ranHere_ = 0;
    Clock clock_;
};

}  // namespace folkvale
