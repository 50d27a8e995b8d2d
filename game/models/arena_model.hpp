#pragma once

#include "platform/render/model.hpp"

namespace game {

// The fighting ring made in code: a sand floor in a fenced circle on a grass yard, with
// wooden stands behind. Its middle is the origin.
class ArenaModel {
  public:
    static constexpr float RingRadius = 7.5f;

    static platform::Model ring();
};

}  // namespace game
