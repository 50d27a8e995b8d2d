/*
 * Checks the log that copies the platform's debug lines into a file: the form of a line, when the
 * copying ends and how a failed write is reported. Debug is class-wide state that the log listens
 * to while it is open, so both tests reset it before and after.
 */
#include "apps/folkvale/debug_log_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/debug.hpp"
#include "support/world_test.hpp"

namespace {

TEST(DebugLogFileTest, AFullDiskIsAFailureToReportNotAnExceptionInTheFrameLoop) {
    platform::Debug::resetClassWide();
    folkvale::DebugLogFile log;
    std::string error;
    // On Linux /dev/full opens normally but refuses writes with "no space left", so the failure
    // shows up once buffered lines go out, not in open().
    ASSERT_TRUE(log.open("/dev/full", error)) << error;
    EXPECT_FALSE(log.failure());
    // More than any buffer holds, then a flush: neither may throw.
    for (int i = 0; i < 2000; ++i) platform::Debug::log("line " + std::to_string(i));
    EXPECT_NO_THROW(log.flush());
    EXPECT_EQ(log.failure(), "cannot write \"/dev/full\": No space left on device");
    EXPECT_NO_THROW(platform::Debug::logWarning("after the failure"));
    platform::Debug::resetClassWide();
}

TEST(DebugLogFileTest, TakesEveryLineWithItsLevel) {
    platform::Debug::resetClassWide();
    testing_support::TempDir dir;
    const auto file = dir.path() / "debug.log";
    {
        folkvale::DebugLogFile log;
        std::string error;
        ASSERT_TRUE(log.open(file, error)) << error;
        platform::Debug::log("one");
        platform::Debug::logWarning("two");
        log.flush();
        EXPECT_FALSE(log.failure());
    }
    // Gone with the file: later lines do not reach it.
    platform::Debug::log("three");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] one\n[warning] two\n");
    platform::Debug::resetClassWide();
}

}  // namespace
