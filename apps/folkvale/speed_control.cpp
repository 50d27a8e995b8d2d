/*
 * Turns key presses into the number of world frames to run per drawn frame. Keys only change the
 * stored state; stepsThisFrame reads it and uses up a pending step, so call it once per drawn
 * frame.
 */
#include "apps/folkvale/speed_control.hpp"

#include <algorithm>

namespace folkvale {

using platform::KeyCode;

bool SpeedControl::handleKey(KeyCode key) {
    switch (key) {
        case KeyCode::Space:
        case KeyCode::P:
            togglePause();
            return true;
        case KeyCode::N:
            stepOnce();
            return true;
        case KeyCode::Alpha1:
        case KeyCode::Alpha2:
        case KeyCode::Alpha3:
        case KeyCode::Alpha4:
        case KeyCode::Alpha5:
            // Needs the digit key codes to be consecutive: Alpha3 gives index 2, which is x4.
            setSpeedIndex(static_cast<int>(key) - static_cast<int>(KeyCode::Alpha1));
            setPaused(false);
            return true;
        default:
            return false;
    }
}

void SpeedControl::setPaused(bool paused) {
    paused_ = paused;
    stepPending_ = false;
}

void SpeedControl::setSpeedIndex(int index) {
    // speed() indexes kSpeeds unchecked, so the index must stay within 0 to 4.
    speedIndex_ = std::clamp(index, 0, static_cast<int>(kSpeeds.size()) - 1);
}

void SpeedControl::stepOnce() {
    if (paused_) stepPending_ = true;
}

int SpeedControl::stepsThisFrame() {
    if (!paused_) return speed();
    // Several presses of N before this call still give one frame.
    const bool step = stepPending_;
    stepPending_ = false;
    return step ? 1 : 0;
}

std::string SpeedControl::label() const {
    const std::string speed = "x" + std::to_string(this->speed());
    return paused_ ? "paused (" + speed + ")" : speed;
}

}  // namespace folkvale
