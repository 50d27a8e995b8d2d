#include "platform/core/fixed_step_clock.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using platform::FixedStepClock;

// Real time in, steps of 1/60 s out: as many as the time asks, the remainder kept, and at
// most ten after a stall.
TEST(FixedStepClock, StepsAsManyAsRealTimeAsksAndDropsAStallsBacklog) {
    constexpr double step = 1.0 / 60.0;
    struct Case {
        const char* what;
        std::vector<double> frames;  // real seconds of each frame
        std::vector<int> steps;      // steps each frame takes
    };
    const Case cases[] = {
        {"a display at 60 Hz", {step, step, step}, {1, 1, 1}},
        {"at 20 frames a second", {0.05, 0.05, 0.05}, {3, 3, 3}},
        {"at 120 Hz", {step / 2, step / 2, step / 2, step / 2}, {0, 1, 0, 1}},
        {"at 45 frames a second", {1 / 45.0, 1 / 45.0, 1 / 45.0}, {1, 1, 2}},
        {"after a stall of two seconds", {step, 2.0, step}, {1, 10, 1}},
        {"a clock gone back or broken", {-1.0, std::numeric_limits<double>::quiet_NaN(), step},
         {0, 0, 1}},
    };
    for (const Case& c : cases) {
        FixedStepClock clock(step, 10);
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(clock.advance(c.frames[i]), c.steps[i]) << c.what << ", frame " << i;
    }
}

// Over a long run at an uneven rate the game time stays within a step of real time.
TEST(FixedStepClock, GameTimeKeepsUpWithRealTime) {
    constexpr double step = 1.0 / 60.0;
    FixedStepClock clock(step, 10);
    double real = 0.0;
    long steps = 0;
    const double frames[] = {0.011, 0.034, 0.05, 0.017, 0.009};
    for (int i = 0; i < 1000; ++i) {
        const double frame = frames[i % 5];
        real += frame;
        steps += clock.advance(frame);
        ASSERT_NEAR(static_cast<double>(steps) * step, real, step) << i;
    }
}
