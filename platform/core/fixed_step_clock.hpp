#pragma once

namespace platform {

// Keeps a world of fixed frame steps level with real time: told how much real time passed
// since it was last asked, it says how many steps to take now. A step's worth not yet due
// is kept for the next frame, so a slow display takes several steps a frame and a fast one
// none on some frames. After a stall (more than mostSteps steps owed) the rest is dropped:
// the game goes on from now instead of racing to catch up.
class FixedStepClock {
  public:
    FixedStepClock(double stepSeconds, int mostSteps);

    int advance(double realSeconds);
    // Real time owed but not yet stepped, below one step.
    double owed() const { return owed_; }

  private:
    double step_;
    int mostSteps_;
    double owed_ = 0.0;
};

}  // namespace platform
