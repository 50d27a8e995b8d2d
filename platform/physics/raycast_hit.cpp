/*
 * Looks up the touched object and transform through the hit's two references, answering null
 * instead of following one that is empty.
 */
#include "platform/physics/raycast_hit.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace platform {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace platform
