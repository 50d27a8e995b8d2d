#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace game {

// The city's orbit camera: looks at the player from 45 degrees behind its yaw and from
// above, is pulled in front of whatever blocks the view, and moves to the near or far bound
// of its distance with the player's forward and backward input. It swings round the player
// to its new side rather than through it.
class RealCamera : public platform::Component {
  public:
    float DistanceAway = 1.5f;
    float minDistance = 1.0f;
    float maxDistance = 2.0f;
    float DistanceUp = -2.0f;
    float smooth = 4.0f;  // follow speed: the share of the way covered is frame time x smooth
    float rotateAround = 70.0f;
    platform::Ref<platform::GameObject> target;
    int CamOcclusion = 0;  // layers that block the view
    float cameraHeight = 55.0f;
    float cameraPan = 0.0f;
    platform::Vector3 camPosition;
    platform::Vector3 camMask;
    float VerticalAxis = 0.0f;

    static constexpr float TargetRaise = 2.0f;  // looked-at point above the target
    static constexpr float YawBehind = 45.0f;
    static constexpr float WallClearance = 0.5f;  // kept in front of a blocking surface

    void start() override;
    void lateUpdate() override;
    // "CamOcclusion" takes a mask number or a list of layer names.
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

  private:
    platform::Vector3 swungRound(const platform::Vector3& next, const platform::Vector3& lookedAt) const;
};

}  // namespace game
