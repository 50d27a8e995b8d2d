#pragma once

#include "platform/core/component.hpp"

namespace platform {

// Where the scene is heard from; with no enabled listener nothing is heard. The volumes are
// class-wide, for every listener: one for sound effects, one for the sources marked as music.
class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float v);  // kept within 0 to 1
    static float musicVolume();
    static void setMusicVolume(float v);  // kept within 0 to 1
    // The volume a source is heard at, by its kind.
    static float volumeFor(bool music) { return music ? musicVolume() : volume(); }
    // The first enabled listener on an active object, or null.
    static AudioListener* active(const World& world);

    static void resetClassWide();

private:
    static float& globalVolume();
    static float& globalMusicVolume();
};

}  // namespace platform
