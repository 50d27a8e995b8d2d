#pragma once

#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Animator;
class ModelPose;
}  // namespace platform

namespace game {

// Moves the parts of a rooster model (and what it wears) by its animator's state: idle
// breathing, walking legs, the kick, the jump, the crouch, recoiling from a hit, falling
// dead, and the show moves of the selection screen (crowing, pecking, flapping). Works on
// the ModelPose of its own object; `model` is the object drawing the rooster (a child).
// Without an animator the rooster stands idle.
class RoosterAnimation : public platform::Component {
  public:
    platform::Ref<platform::GameObject> model;
    // The part of a kick's play (0 to 1) in which the foot goes out and back; a wind-up
    // before it gives the other rooster a moment to strike first.
    float kickFrom = 0.0f;
    float kickTo = 1.0f;

    void awake() override;
    void lateUpdate() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // The motion the rooster shows, from its animator's state and parameters.
    enum class Motion { Idle, Walk, Kick, Jump, Crouch, Hit, Dead, Crow, Peck, Flap };
    Motion motion() const { return motion_; }
    // How far the kick now shown has the foot out: 0 at rest, 1 at full reach.
    float kickExtension() const;

  private:
    Motion currentMotion(float& phase, bool& looping) const;
    // A kick, a jump or a hit plays to its end once begun, also when the animator has left
    // its state already (the fight ends those states on their first physics step). A looping
    // state (the enemy's repeated pecks) follows the animator's own phase.
    Motion held(Motion seen, bool looping, float& phase);
    void pose(std::string_view part, const platform::Quaternion& turn,
              const platform::Vector3& offset);

    platform::Ref<platform::Animator> animator_;
    platform::Ref<platform::ModelPose> pose_;
    Motion motion_ = Motion::Idle;
    float phase_ = 0.0f;
    Motion holding_ = Motion::Idle;
    float heldSince_ = 0.0f;
    // The whole rooster's own turn and move this frame (jumping, falling dead).
    platform::Quaternion wholeTurn_ = platform::Quaternion::identity();
    platform::Vector3 wholeOffset_;
};

}  // namespace game
