/*
 * Checks the text of one progress line and how often it is written in the two output modes. The
 * writing tests give the reporter a string stream and a lambda over a local variable as its wall
 * clock, so the test sets the pace, not real time. Both feed it figures from one helper, call
 * finish, then count newlines and carriage returns.
 */
#include "apps/folkvale/progress_reporter.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using folkvale::ProgressReporter;

// With the total fixed at 600 s the percentage is gameTime / 6, so 240 gives 40%.
ProgressReporter::Figures at(double gameTime) {
    ProgressReporter::Figures f;
    f.gameTime = gameTime;
    f.totalGameTime = 600.0;
    f.citizensAlive = 58;
    f.zombies = 1;
    f.linksInProgress = 3;
    f.shannon = 1.92149;
    f.simSecondsPerWallSecond = 35.24;
    return f;
}

TEST(ProgressReporterTest, OneLineShowsTimeDoneAndTotalPeopleLinksDiversityAndSpeed) {
    EXPECT_EQ(
        ProgressReporter::formatLine(at(240.0)),
        "[ 40%] game 240/600 s | citizens 58 | zombies 1 | links 3 | H 1.921 | 35.2 sim s/wall s");
    EXPECT_EQ(ProgressReporter::formatLine(at(0.0)).substr(0, 7), "[  0%] ");
    EXPECT_EQ(ProgressReporter::formatLine(at(600.0)).substr(0, 7), "[100%] ");
    auto empty = at(0.0);
    // A negative zero must print as 0.000, without a minus sign.
    empty.shannon = -0.0;
    EXPECT_NE(ProgressReporter::formatLine(empty).find("| H 0.000 |"), std::string::npos);
    // A float clock a hair short of a tenth still shows that tenth's percentage.
    EXPECT_EQ(ProgressReporter::formatLine(at(59.99999999)).substr(0, 7), "[ 10%] ");
}

TEST(ProgressReporterTest, AwayFromATerminalOneLineIsWrittenPerTenthOfTheRun) {
    std::ostringstream out;
    double wall = 0.0;
    ProgressReporter progress(out, false, [&] { return wall; });
    // The wall clock stands still here, so game time alone brings the lines: 36000 / 60 = 600 s,
    // one line per 60 s.
    for (int frame = 1; frame <= 36000; ++frame) progress.update(at(frame / 60.0));
    progress.finish(at(600.0));
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.substr(0, 7), "[ 10%] ");
    EXPECT_NE(text.find("[100%] game 600/600 s"), std::string::npos);
}

TEST(ProgressReporterTest, OnATerminalOneLineIsRedrawnInPlaceAFewTimesAWallSecond) {
    std::ostringstream out;
    double wall = 0.0;
    ProgressReporter progress(out, true, [&] { return wall; });
    for (int frame = 1; frame <= 600; ++frame) {
        wall = frame * 0.01;  // 6 s of wall time
        progress.update(at(frame));
    }
    progress.finish(at(600.0));
    const std::string text = out.str();
    const auto redraws = std::count(text.begin(), text.end(), '\r');
    // 20 to 30 redraws in 6 s is about 3 to 5 a second, out of 600 updates.
    EXPECT_GE(redraws, 20);
    EXPECT_LE(redraws, 30);
    // The line is cleared to its end each time and only the last one ends the line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_NE(text.find("\x1b[K"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\x1b[K\n");
}

}  // namespace
