#pragma once

#include "platform/core/component.hpp"

namespace game {

// The rewarded-video cool-down shared by every watch-video button: restarted by each
// rewarded-video request and counted down by the scenes that hold a Timer.
class Timer : public platform::Component {
public:
    static constexpr float CoolDown = 120.0f;
    static inline float Totaltime = CoolDown;

    static void resetClassWide() { Totaltime = CoolDown; }
};

}  // namespace game
