#pragma once

#include <DetourCrowd.h>

#include "platform/core/vector3.hpp"

namespace platform {

// A point or vector as Detour stores it, three floats.
inline Vector3 toVector(const float* v) { return {v[0], v[1], v[2]}; }

// A crowd agent whose move target is asked for but not yet planned.
inline bool isPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace platform
