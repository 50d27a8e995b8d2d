/*
 * Adds to an angle of its own, read once at start, and writes the whole angle back.
 */
#include "game/audio_cameras/rotate.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace game {

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
    angle.y += DegreesPerSecond * time().deltaTime;
    transform().setEulerAngles(angle);
}

}  // namespace game
