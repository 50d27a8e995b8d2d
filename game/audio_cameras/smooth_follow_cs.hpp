#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

// The car-follow camera: stays `distance` behind the car and `height` above it, turning and
// rising after it with damping.
class SmoothFollowCS : public platform::Component {
  public:
    platform::Ref<platform::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

    void start() override;
    void lateUpdate() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;
};

}  // namespace game
