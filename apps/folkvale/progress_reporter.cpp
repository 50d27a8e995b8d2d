/*
 * Turns a run's figures into progress lines. On a terminal, update redraws one line in place, held
 * back by wall time; elsewhere it writes a line when a new tenth of the game time is reached.
 * finish writes the closing line.
 */
#include "apps/folkvale/progress_reporter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace folkvale {

namespace {

constexpr double kRedrawEvery = 0.25;  // wall seconds between redraws on a terminal

double fractionDone(const ProgressReporter::Figures& f) {
    // A run of no length counts as done, which also avoids dividing by zero.
    if (f.totalGameTime <= 0.0) return 1.0;
    return std::clamp(f.gameTime / f.totalGameTime, 0.0, 1.0);
}

}  // namespace

ProgressReporter::ProgressReporter(std::ostream& out, bool terminal,
                                   std::function<double()> wallSeconds)
    : out_(out), terminal_(terminal), wallSeconds_(std::move(wallSeconds)) {}

std::string ProgressReporter::formatLine(const Figures& f) {
    // The small addition keeps rounding from losing a percent: 0.29 * 100 comes out just under 29
    // and would floor to 28.
    const int percent = static_cast<int>(std::floor(fractionDone(f) * 100.0 + 1e-6));
    return fmt::format(
        "[{:3d}%] game {:.0f}/{:.0f} s | citizens {} | zombies {} | links {} | "
        "H {} | {:.1f} sim s/wall s",
        percent, f.gameTime, f.totalGameTime, f.citizensAlive, f.zombies, f.linksInProgress,
        f.shannon ? fmt::format("{:.3f}", *f.shannon + 0.0) : "-",  // + 0.0: never "-0.000"
        f.simSecondsPerWallSecond);
}

void ProgressReporter::update(const Figures& f) {
    if (terminal_) {
        const double now = wallSeconds_();
        // lastDraw_ starts below zero, so the first update draws at once.
        if (lastDraw_ >= 0.0 && now - lastDraw_ < kRedrawEvery) return;
        lastDraw_ = now;
        // Carriage return, the line, then clear what a longer earlier line left behind.
        out_ << '\r' << formatLine(f) << "\x1b[K" << std::flush;
        return;
    }
    const int tenths = static_cast<int>(std::floor(fractionDone(f) * 10.0 + 1e-7));
    // A jump from 0.15 to 0.42 writes one line, not three.
    if (tenths <= tenthsWritten_) return;
    tenthsWritten_ = tenths;
    out_ << formatLine(f) << '\n' << std::flush;
}

void ProgressReporter::finish(const Figures& f) {
    if (terminal_) {
        out_ << '\r' << formatLine(f) << "\x1b[K\n" << std::flush;
        return;
    }
    // Skipped when update already wrote the line for the tenth tenth.
    if (tenthsWritten_ < 10) {
        tenthsWritten_ = 10;
        out_ << formatLine(f) << '\n' << std::flush;
    }
}

}  // namespace folkvale
