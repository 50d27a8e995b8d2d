#include "platform/core/fixed_step_clock.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

FixedStepClock::FixedStepClock(double stepSeconds, int mostSteps)
    : step_(stepSeconds > 0.0 ? stepSeconds : 1.0 / 60.0), mostSteps_(std::max(1, mostSteps)) {}

int FixedStepClock::advance(double realSeconds) {
    // A clock that went back or gave nonsense moves nothing.
    if (std::isfinite(realSeconds) && realSeconds > 0.0) owed_ += realSeconds;
    // A little slack, so that frames of exactly one step's length never round down to none.
    const double due = std::floor(owed_ / step_ + 1e-6);
    if (due > mostSteps_) {
        owed_ = 0.0;
        return mostSteps_;
    }
    owed_ = std::max(0.0, owed_ - due * step_);
    return static_cast<int>(due);
}

}  // namespace platform
