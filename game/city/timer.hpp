#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Text;
}

namespace game {

// The rewarded-video cool-down shared by every watch-video button: restarted by each
// rewarded-video request and counted down, every frame, by each Timer in the scene.
class Timer : public platform::Component {
  public:
    static constexpr float CoolDown = 120.0f;
    static inline float Totaltime = CoolDown;

    platform::Ref<platform::Text> timer;  // the cool-down readout

    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // "mm:ss" of the seconds left, "00:00" once none are.
    static std::string readout(float seconds);

    static void resetClassWide() { Totaltime = CoolDown; }
};

}  // namespace game
