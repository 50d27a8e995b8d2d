/*
 * Holds the two class-wide volumes, clamped on every set and put back to full by the reset, and
 * finds the listener a world is heard through.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/core/mathf.hpp"
#include "platform/core/world.hpp"

namespace platform {

// The static is returned by reference, so getter, setter and reset all work on one value.
float& AudioListener::globalVolume() {
    static float v = 1.0f;
    return v;
}

float& AudioListener::globalMusicVolume() {
    static float v = 1.0f;
    return v;
}

float AudioListener::volume() { return globalVolume(); }
void AudioListener::setVolume(float v) { globalVolume() = Mathf::clamp01(v); }
float AudioListener::musicVolume() { return globalMusicVolume(); }
void AudioListener::setMusicVolume(float v) { globalMusicVolume() = Mathf::clamp01(v); }

AudioListener* AudioListener::active(const World& world) {
    for (auto* listener : world.findObjectsOfType<AudioListener>())
        if (listener->enabled()) return listener;
    return nullptr;
}

void AudioListener::resetClassWide() {
    globalVolume() = 1.0f;
    globalMusicVolume() = 1.0f;
}

}  // namespace platform
