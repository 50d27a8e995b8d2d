/*
 * Ties a collider's life cycle to the physics world: enabling registers it, disabling or
 * destroying removes it, and a changed setting in between asks for a refresh. These calls are
 * guarded by registered_, which this code only reads; the physics world keeps it. A setting
 * changed while unregistered is just stored.
 */
#include "platform/physics/collider.hpp"

#include <cmath>

#include "platform/core/json_types.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_conversions.hpp"
#include "platform/physics/physics_world.hpp"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    // Components always leave the physics world in onDisable; this only guards a collider
    // destroyed some other way.
    if (registered_ && physics_) physics_->removeCollider(*this);
}

void Collider::setCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Needs the same refresh as a new shape, because a trigger has an object_ of its own while a
    // solid collider can be part of its body's shape.
    shapeChanged();
}

void Collider::awake() { physics_ = &world().service<PhysicsWorld>(); }

void Collider::onEnable() {
    // Covers an onEnable that runs before awake has set physics_.
    if (!physics_) physics_ = &world().service<PhysicsWorld>();
    if (!registered_) physics_->addCollider(*this);
}

void Collider::onDisable() {
    if (registered_) physics_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (registered_) physics_->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (registered_) physics_->refreshCollider(*this);
}

void Collider::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Vector3 center = center_;
    if (reader.read(settings, "center", center)) {
        if (center.isFinite())
            setCenter(center);
        else
            reader.error("center", "must be finite: " + settings.at("center").dump());
    }
    bool trigger = isTrigger_;
    if (reader.read(settings, "isTrigger", trigger)) setIsTrigger(trigger);
}

bool Collider::readSize(const nlohmann::json& settings, SceneReader& reader, const char* key,
                        float& out) {
    // Reads into a local, so out is written only on success and a false return leaves the caller's
    // value as it was.
    float value = 0.0f;
    if (!reader.read(settings, key, value)) return false;
    if (!std::isfinite(value) || value < 0.0f) {
        reader.error(key, "must be a number not below zero: " + settings.at(key).dump());
        return false;
    }
    out = value;
    return true;
}

}  // namespace platform
