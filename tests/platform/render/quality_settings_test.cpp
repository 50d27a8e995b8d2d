/*
 * Checks the six named quality levels and how out-of-range requests are handled. The level is
 * shared state, so it is reset at both ends of the test.
 */
#include "platform/render/quality_settings.hpp"

#include <gtest/gtest.h>

#include "platform/class_wide.hpp"

using namespace platform;

TEST(QualitySettings, LevelsAreNamedAndTheLevelStaysWithinThem) {
    resetClassWideState();
    ASSERT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_EQ(QualitySettings::names()[2], "Medium");
    EXPECT_EQ(QualitySettings::names()[4], "Very High");
    const int levels[] = {2, 3, 4};  // the game's low, medium and high buttons
    for (int level : levels) {
        QualitySettings::setQualityLevel(level);
        EXPECT_EQ(QualitySettings::getQualityLevel(), level);
    }
    // Indexes run from 0 to 5, so 9 is held at 5 and -1 at 0.
    QualitySettings::setQualityLevel(9);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 5);
    QualitySettings::setQualityLevel(-1);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    resetClassWideState();
    // 3 is the level after a reset.
    EXPECT_EQ(QualitySettings::getQualityLevel(), 3);
}
