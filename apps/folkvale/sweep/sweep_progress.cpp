/*
 * Turns counts of started, ended and skipped runs into progress text. Skipped runs count as done
 * from the start but stay out of the average behind the time left. On a terminal the same line is
 * erased and drawn again until finish() closes it with a line break; elsewhere text is written as
 * runs end.
 */
#include "apps/folkvale/sweep/sweep_progress.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace folkvale {

SweepProgress::SweepProgress(std::ostream& out, bool terminal, std::size_t total, std::size_t skipped,
                             Clock clock)
    : out_(out), terminal_(terminal), total_(total), done_(skipped), skipped_(skipped),
      clock_(std::move(clock)) {
    if (!terminal_ && skipped_ > 0)
        out_ << fmt::format("sweep: {} of {} runs already complete\n", skipped_, total_) << std::flush;
}

void SweepProgress::started() {
    ++running_;
    draw();
}

void SweepProgress::ended(const std::string& id, End how, const std::string& error, double seconds) {
    // The count is unsigned, so going below zero would wrap to a huge number.
    running_ = running_ > 0 ? running_ - 1 : 0;
    ++done_;
    ++ranHere_;
    if (how == End::Failed) ++failed_;
    const char* word = how == End::Done ? "done" : how == End::Failed ? "failed" : "interrupted";
    if (terminal_) {
        // This message ends in a line break, so it stays on screen above the live line drawn next.
        if (how != End::Done) out_ << "\r\033[K" << fmt::format("run {} {}: {}\n", id, word, error);
        draw();
        return;
    }
    out_ << fmt::format("[{:3.0f}%] run {}/{} {} {} in {:.1f} s{}\n",
                        100.0 * static_cast<double>(done_) / static_cast<double>(std::max<std::size_t>(total_, 1)),
                        done_, total_, id, word, seconds, how == End::Done ? "" : ": " + error)
         << std::flush;
}

// Wall time per run ended here already reflects runs going side by side. With 20 runs, 6 skipped
// and 4 ended in 60 s, each costs 15 s and the 10 left give "ETA 2m 30s".
std::string SweepProgress::eta() const {
    if (ranHere_ == 0) return "ETA -";
    const double perRun = clock_() / static_cast<double>(ranHere_);
    const double left = perRun * static_cast<double>(total_ - done_);
    const auto seconds = static_cast<long long>(std::lround(left));
    return fmt::format("ETA {}m {:02}s", seconds / 60, seconds % 60);
}

std::string SweepProgress::line() const {
    return fmt::format("[{:3.0f}%] sweep {}/{} runs done | {} running | {} failed | {}",
                       100.0 * static_cast<double>(done_) / static_cast<double>(std::max<std::size_t>(total_, 1)),
                       done_, total_, running_, failed_, eta());
}

void SweepProgress::draw() {
    if (terminal_) out_ << "\r\033[K" << line() << std::flush;
}

void SweepProgress::finish() {
    if (terminal_) out_ << "\r\033[K" << line() << "\n" << std::flush;
}

}  // namespace folkvale
