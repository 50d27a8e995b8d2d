#pragma once

#include "platform/core/component.hpp"

namespace game {

// A hit effect spawned where a kick lands: it bursts out to full size and shrinks away over
// its lifetime, then removes its object. It follows game time, so a paused fight holds it.
class HitEffect : public platform::Component {
  public:
    float lifetime = 0.4f;
    float size = 1.0f;

    void awake() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

  private:
    float age_ = 0.0f;
};

}  // namespace game
