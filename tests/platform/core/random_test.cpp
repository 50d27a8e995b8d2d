/*
 * Checks the ranges, repeatability and scripting of the random draws. Draws go through static
 * functions, so each test first sets the state it depends on, either with a seed or with a list of
 * scripted values.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/random.hpp"
#include "support/world_test.hpp"

using namespace platform;

using RandomTest = testing_support::WorldTest;

TEST_F(RandomTest, IntegerRangeExcludesItsUpperEndAndFloatRangeIncludesBoth) {
    Random::initState(7);
    std::map<int, int> seen;
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        // Integer arguments choose the overload that leaves out the upper end; the float arguments
        // below choose the one that allows it.
        ++seen[Random::range(0, 10)];
        float f = Random::range(2.0f, 3.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 9);
    // 20000 draws over ten values give 2000 each on average. The standard deviation is about 42,
    // so a margin of 200 leaves ample room.
    for (auto& [v, n] : seen) EXPECT_NEAR(n, 2000, 200) << v;
    // An empty integer range returns its bound.
    EXPECT_EQ(Random::range(5, 5), 5);
}

TEST_F(RandomTest, TheSameSeedGivesTheSameDraws) {
    Random::initState(42);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::value());
    Random::initState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), a[static_cast<std::size_t>(i)]);
}

TEST_F(RandomTest, ScriptedDrawsComeFirstAndOutOfRangeScriptsAreRefused) {
    // Each draw takes the next scripted number as its result. 0.25 and 0.75 are exact in binary,
    // so they can be compared for equality.
    Random::script({3, 0.25, 0.75});
    EXPECT_EQ(Random::range(0, 10), 3);
    EXPECT_EQ(Random::range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Random::value(), 0.75f);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    Random::script({12});
    // A scripted 12 does not fit 0 to 10 and throws; it is not clamped.
    EXPECT_THROW(Random::range(0, 10), std::out_of_range);
}

TEST_F(RandomTest, UnitSphereAndCirclePointsLieInside) {
    Random::initState(1);
    for (int i = 0; i < 1000; ++i) {
        // The small excess over 1 allows for float rounding in the magnitude.
        EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0001f);
        EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.0001f);
        EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-4f);
    }
}
