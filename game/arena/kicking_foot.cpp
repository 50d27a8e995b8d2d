/*
 * Drives the foot's position and collider from the kick that RoosterAnimation shows. lateUpdate()
 * places the foot and decides whether it can touch; onTriggerEnter() ends that for the rest of the
 * kick.
 */
#include "game/arena/kicking_foot.hpp"

#include <nlohmann/json.hpp>

#include "game/arena/rooster_animation.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"

namespace game {

void KickingFoot::awake() {
    // Without a parent or its animation the extension stays 0, so the collider is never switched
    // on.
    if (const platform::Transform* parent = transform().parent())
        rooster_ = parent->gameObject().getComponent<RoosterAnimation>();
    foot_ = getComponent<platform::Collider>();
    transform().setLocalPosition(rest);
    if (foot_) foot_->setEnabled(false);
}

void KickingFoot::lateUpdate() {
    const float out = rooster_ ? rooster_->kickExtension() : 0.0f;
    transform().setLocalPosition(platform::Vector3::lerp(rest, reach, out));
    // The touch is forgotten only when the foot is fully back, so a new kick counts only after the
    // extension has returned to 0.
    if (out <= 0.0f) touched_ = false;
    const bool kicking = out > 0.0f && !touched_;
    if (foot_ && foot_->enabled() != kicking) foot_->setEnabled(kicking);
}

void KickingFoot::onTriggerEnter(platform::GameObject& other) {
    const platform::Transform* own = transform().parent();
    // Contact with the fighter's own body parts must not use up the kick.
    if (own && other.transform().isChildOf(*own)) return;
    touched_ = true;
}

void KickingFoot::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "rest", rest);
    reader.read(settings, "reach", reach);
}

}  // namespace game
