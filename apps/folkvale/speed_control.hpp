#pragma once

#include <array>
#include <string>

#include "platform/input/key_code.hpp"

namespace folkvale {

// How fast a watched run goes: paused, or x1, x2, x4, x8, x16 world frames per drawn frame.
// Space or P pauses and resumes; 1 to 5 choose the speed (and resume); N steps one frame
// while paused.
class SpeedControl {
  public:
    static constexpr std::array<int, 5> kSpeeds = {1, 2, 4, 8, 16};

    // True when the key is one of the control's.
    bool handleKey(platform::KeyCode key);

    void togglePause() { setPaused(!paused_); }
    // A single step asked before the change is dropped.
    void setPaused(bool paused);
    // Index into kSpeeds, clamped.
    void setSpeedIndex(int index);
    // One frame at the next stepsThisFrame; only while paused.
    void stepOnce();

    bool paused() const { return paused_; }
    int speed() const { return kSpeeds[static_cast<std::size_t>(speedIndex_)]; }
    // World frames for the frame being drawn; takes a pending single step.
    int stepsThisFrame();
    // "x4", or "paused (x4)".
    std::string label() const;

  private:
    bool paused_ = false;
    int speedIndex_ = 0;
    bool stepPending_ = false;
};

}  // namespace folkvale
