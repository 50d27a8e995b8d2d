#pragma once

#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray cast, line cast or sweep touched.
struct RaycastHit {
    Vector3 point;          // where the ray or the swept sphere met the collider
    Vector3 normal;         // the collider's surface normal there
    float distance = 0.0f;  // along the query's direction from its origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider moves with, if any

    // The collider's object (null once it is destroyed).
    GameObject* gameObject() const;
    // The body's transform when the collider has one, else the collider's own.
    Transform* transform() const;
};

}  // namespace platform
