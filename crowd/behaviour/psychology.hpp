#pragma once

#include "platform/core/vector3.hpp"

namespace crowd {

// A citizen's fixed personality (from its genome), slowly moving mood and per-tick emotion.
class Psychology {
public:
    Psychology();

    // Mood, then emotion, each three uniform draws in [0, 1] in the order x, y, z.
    void init_Mood_Emotion();
    void die() {}

    platform::Vector3 personality;
    platform::Vector3 mood;
    platform::Vector3 emotion;
};

}  // namespace crowd
