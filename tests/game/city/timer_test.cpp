/*
 * Checks the cool-down readout and the countdown behind it. The remaining time is one static value
 * that starts at 120 seconds and that each Timer lowers, so its pace depends on how many timers
 * the scene holds.
 */
#include "game/city/timer.hpp"

#include <gtest/gtest.h>

#include "game/game_test.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {
class TimerTest : public game_test::GameTest {};
}  // namespace

// Fractions are cut off, so 119.99 reads 01:59; times below zero read 00:00, and minutes run on
// past 59.
TEST_F(TimerTest, ReadoutShowsMinutesAndSecondsWithTwoDigits) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{120.0f, "02:00"}, Case{70.0f, "01:10"}, Case{119.99f, "01:59"}, Case{9.7f, "00:09"},
          Case{0.5f, "00:00"}, Case{0.0f, "00:00"}, Case{-12.0f, "00:00"}, Case{3600.0f, "60:00"}})
        EXPECT_EQ(Timer::readout(c.seconds), c.text) << c.seconds;
}

TEST_F(TimerTest, EveryTimerInTheSceneCountsTheSharedCoolDownDown) {
    auto& o = world.createGameObject("Cooldown");
    auto& text = o.addComponent<Text>();
    o.addComponent<Timer>().timer = &text;
    world.runFor(1.0);
    EXPECT_NEAR(Timer::Totaltime, 119.0f, 1e-3f);
    EXPECT_EQ(text.text(), "01:58");  // 118.99..., never rounded up
    // With two timers, one second takes off two: 119 becomes 117. This one has no text and still
    // counts.
    world.createGameObject("Second").addComponent<Timer>();
    world.runFor(1.0);
    EXPECT_NEAR(Timer::Totaltime, 117.0f, 1e-3f);
    // Nothing stops it at zero; only a rewarded-video request sets it back.
    Timer::Totaltime = 0.01f;
    world.runFor(1.0);
    EXPECT_LT(Timer::Totaltime, -1.0f);
    EXPECT_EQ(text.text(), "00:00");
}
