#pragma once

#include "platform/core/component.hpp"

namespace platform {

// Where the scene is heard from; with no enabled listener nothing is heard. The volume is
// class-wide, for every listener.
class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float v);  // kept within 0 to 1
    // The first enabled listener on an active object, or null.
    static AudioListener* active(const World& world);

    static void resetClassWide();

private:
    static float& globalVolume();
};

}  // namespace platform
