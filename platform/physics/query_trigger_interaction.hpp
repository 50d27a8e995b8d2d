#pragma once

namespace platform {

// Whether a ray cast, line cast or sweep reports trigger volumes.
enum class QueryTriggerInteraction { Ignore, Collide };

}  // namespace platform
