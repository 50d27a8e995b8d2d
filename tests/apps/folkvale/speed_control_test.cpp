/*
 * Drives a speed control with key presses and checks how many world frames it grants per drawn
 * frame. Two pieces of state interact: the chosen speed, which outlasts a pause, and the pause
 * itself, during which a single step can be requested. Asking for the frame's steps uses up such a
 * request, so the order of key presses and queries matters.
 */
#include "apps/folkvale/speed_control.hpp"

#include <gtest/gtest.h>

#include "crowd/class_wide.hpp"

namespace {

using folkvale::SpeedControl;
using platform::KeyCode;

class SpeedControlTest : public ::testing::Test {
  protected:
    SpeedControlTest() { crowd::resetClassWideState(); }
    SpeedControl control;
};

TEST_F(SpeedControlTest, TheNumberKeysChooseHowManyFramesADrawnFrameSteps) {
    EXPECT_EQ(control.stepsThisFrame(), 1);
    EXPECT_EQ(control.label(), "x1");
    const std::vector<std::pair<KeyCode, int>> table = {{KeyCode::Alpha2, 2},
                                                        {KeyCode::Alpha3, 4},
                                                        {KeyCode::Alpha4, 8},
                                                        {KeyCode::Alpha5, 16},
                                                        {KeyCode::Alpha1, 1}};
    for (const auto& [key, frames] : table) {
        EXPECT_TRUE(control.handleKey(key));
        EXPECT_EQ(control.stepsThisFrame(), frames);
        EXPECT_EQ(control.stepsThisFrame(), frames) << "the speed stays";
        EXPECT_EQ(control.label(), "x" + std::to_string(frames));
    }
    EXPECT_FALSE(control.handleKey(KeyCode::Alpha6));
    EXPECT_FALSE(control.handleKey(KeyCode::S));
    // Indices outside the table are clamped to its ends: 99 gives the last speed, 16, and -1 the
    // first, 1.
    control.setSpeedIndex(99);
    EXPECT_EQ(control.speed(), 16);
    control.setSpeedIndex(-1);
    EXPECT_EQ(control.speed(), 1);
}

TEST_F(SpeedControlTest, PausedTheWorldStandsStillButForSingleSteps) {
    // Speed x4 is chosen first so that the label and the step count after resuming can show that a
    // pause keeps it.
    control.handleKey(KeyCode::Alpha3);
    for (KeyCode pause : {KeyCode::Space, KeyCode::P}) {
        EXPECT_TRUE(control.handleKey(pause));
        EXPECT_TRUE(control.paused());
        EXPECT_EQ(control.label(), "paused (x4)");
        EXPECT_EQ(control.stepsThisFrame(), 0);
        EXPECT_TRUE(control.handleKey(KeyCode::N));
        EXPECT_EQ(control.stepsThisFrame(), 1) << "one frame, whatever the speed";
        // The query above used up the request, so the world stands still again without another key
        // press.
        EXPECT_EQ(control.stepsThisFrame(), 0);
        EXPECT_TRUE(control.handleKey(pause));
        EXPECT_FALSE(control.paused());
        EXPECT_EQ(control.stepsThisFrame(), 4);
    }
    // A step asked while running does nothing, now or after a pause.
    control.handleKey(KeyCode::N);
    EXPECT_EQ(control.stepsThisFrame(), 4);
    control.handleKey(KeyCode::P);
    EXPECT_EQ(control.stepsThisFrame(), 0);
    // A step asked, then resumed and paused again before it was taken: dropped.
    control.handleKey(KeyCode::N);
    control.handleKey(KeyCode::P);
    control.handleKey(KeyCode::P);
    EXPECT_EQ(control.stepsThisFrame(), 0);
    // Choosing a speed resumes.
    control.handleKey(KeyCode::Alpha2);
    EXPECT_FALSE(control.paused());
    EXPECT_EQ(control.stepsThisFrame(), 2);
}

}  // namespace
