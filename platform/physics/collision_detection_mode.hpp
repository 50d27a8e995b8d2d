#pragma once

namespace platform {

// Discrete bodies are tested where each step puts them; the continuous modes also sweep a
// fast body along its motion so it cannot pass through thin colliders.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

}  // namespace platform
