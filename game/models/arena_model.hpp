#pragma once

#include "platform/render/model.hpp"

namespace game {

// The fighting ring made in code: a sand floor in a fenced circle on a grass yard, with
// wooden stands behind. Its middle is the origin.
class ArenaModel {
  public:
    // The arena scene's fence colliders stand where this fence crosses the fight line.
    static constexpr float RingRadius = 4.6f;

    static platform::Model ring();
    // The flash where a kick lands: a bright core with sparks flying out, about 1 across.
    static platform::Model hitBurst();
};

}  // namespace game
