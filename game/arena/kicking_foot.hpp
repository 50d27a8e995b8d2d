#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/physics/collider.hpp"

namespace game {

class RoosterAnimation;

// The trigger volume of a fighter's kicking foot (or beak), moved with the kick its rooster
// shows: out from `rest` inside its own body to `reach` and back over a kick, and switched
// off between kicks and after its first touch. So a kick lands only when it really reaches
// the other fighter, and once (also when the other comes back into it); a rooster standing
// against the other hurts nobody; and a foot at rest is never met by the other's kick
// (which would count against the wrong rooster). On a child of the fighter (local
// positions), with the foot's collider on the same object.
class KickingFoot : public platform::Component {
  public:
    platform::Vector3 rest;
    platform::Vector3 reach{0.0f, 0.0f, 1.0f};

    void awake() override;
    void lateUpdate() override;
    void onTriggerEnter(platform::GameObject& other) override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

  private:
    platform::Ref<RoosterAnimation> rooster_;
    platform::Ref<platform::Collider> foot_;
    bool touched_ = false;  // this kick has met the other rooster
};

}  // namespace game
