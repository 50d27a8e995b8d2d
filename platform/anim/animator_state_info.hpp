#pragma once

#include <string_view>

#include "platform/anim/animator_hash.hpp"

namespace platform {

// A snapshot of one state of a layer as an Animator plays it.
struct AnimatorStateInfo {
    int nameHash = 0;      // identifier of the state's own name ("Restart")
    int fullPathHash = 0;  // identifier of its path ("Base Layer.Restart")
    // Time in the state divided by its length: 0 at entry, 1 after one full play, and on
    // beyond 1 (the whole part counts the loops).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds, at speed 1
    float speed = 1.0f;   // the state's own speed
    bool loop = false;

    // True for the state's name or its full path.
    bool isName(std::string_view name) const {
        const int h = animatorHash(name);
        return h == nameHash || h == fullPathHash;
    }
};

}  // namespace platform
