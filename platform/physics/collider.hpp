#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class Rigidbody;

// A collision shape on an object. With a Rigidbody on the object or a parent it moves with
// that body; without one it is a static collider that follows its transform. A trigger
// collider stops nothing and reports bodies entering and leaving it. The collider's physics
// layer is its object's layer. Shapes scale with the object's scale.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    const Vector3& center() const { return center_; }  // in the object's local space
    void setCenter(const Vector3& center);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // The body this collider moves with (on its object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const { return attached_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Fields "center" and "isTrigger".
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

protected:
    // A shape setting changed: the physics world rebuilds this collider's shape.
    void shapeChanged();
    // The shape at the given (absolute) scale of the object.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const = 0;
    // Reads a size field that must be a finite number not below zero.
    static bool readSize(const nlohmann::json& settings, SceneReader& reader, const char* key,
                         float& out);

    static constexpr float MinimumSize = 1e-4f;  // Bullet cannot take shapes of size zero

private:
    friend class PhysicsWorld;

    PhysicsWorld* physics_ = nullptr;
    Vector3 center_;
    bool isTrigger_ = false;

    // Held by the physics world while the collider takes part in it.
    bool registered_ = false;
    std::uint64_t order_ = 0;  // registration number: keeps every walk deterministic
    std::size_t listSlot_ = 0;  // its place in the world's list of colliders
    int triggerPairs_ = 0;      // trigger overlaps it takes part in
    Rigidbody* attached_ = nullptr;
    bool inCompound_ = false;  // a solid part of attached_'s shape
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // a static collider or a trigger
    Vector3 scale_;                              // the scale shape_ was built for
    Vector3 syncedPosition_;                     // the pose object_ was last given
    Quaternion syncedRotation_;
    Vector3 partPosition_;  // as a part: pose in the body's frame
    Quaternion partRotation_;
};

}  // namespace platform
