/*
 * Checks what Debug keeps for inspection: log lines with their levels, and drawn lines. Tests
 * elsewhere rely on this capture to see messages.
 */
#include <gtest/gtest.h>

#include "platform/core/debug.hpp"
#include "support/world_test.hpp"

using namespace platform;

using DebugTest = testing_support::WorldTest;

TEST_F(DebugTest, EveryLineIsCapturedWithItsLevelInOrder) {
    Debug::log("one");
    Debug::logWarning("two");
    Debug::logError("three");
    Debug::logException(std::runtime_error("four"));
    ASSERT_EQ(Debug::captured().size(), 4u);
    EXPECT_EQ(Debug::captured()[1].level, LogLevel::Warning);
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Error), std::vector<std::string>{"three"});
    EXPECT_TRUE(Debug::contains("four"));
    // contains() matches a whole line, not a part of it, so expected messages must be spelled out
    // in full.
    EXPECT_FALSE(Debug::contains("fou"));
}

TEST_F(DebugTest, CaptureKeepsTheNewestLinesWithinItsLimit) {
    // With room for two, the third line pushes out the oldest, "a".
    Debug::setCaptureLimit(2);
    Debug::log("a");
    Debug::log("b");
    Debug::log("c");
    ASSERT_EQ(Debug::captured().size(), 2u);
    EXPECT_EQ(Debug::captured().front().text, "b");
}

TEST_F(DebugTest, DrawnLinesAreKept) {
    Debug::drawLine({0, 0, 0}, {1, 0, 0}, Color::red(), 2.0f);
    Debug::drawRay({0, 0, 0}, {0, 2, 0});
    ASSERT_EQ(Debug::lines().size(), 2u);
    EXPECT_EQ(Debug::lines()[0].color, Color::red());
    // A ray is given by start and direction but kept as a line, so its end is the start plus the
    // direction.
    EXPECT_EQ(Debug::lines()[1].end, Vector3(0, 2, 0));
}
