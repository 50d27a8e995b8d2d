#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"
#include "platform/physics/collision_detection_mode.hpp"
#include "platform/physics/force_mode.hpp"
#include "platform/physics/rigidbody_constraints.hpp"

class btCollisionObject;
class btCompoundShape;
class btRigidBody;

namespace platform {

class Collider;
class PhysicsWorld;

// A physics body. Its shape is made of the solid colliders on its object and on children
// without a body of their own. A dynamic body is moved by the simulation and drives its
// transform (a transform moved by hand teleports it); a kinematic body follows its transform,
// pushes dynamic bodies and is pushed by nothing.
//
// A kinematic body may be kept for queries only: it stays out of Bullet's simulation, so a
// step costs it nothing but following its transform, and thousands of them (a crowd's
// persons) are cheap. The scene queries and the triggers see it as any other body; dynamic
// bodies pass through it.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }  // slows the velocity by 1 / (1 + drag * dt) each step
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);
    // Whether the body, when kinematic, is kept for queries and triggers only (see above).
    bool queriesOnly() const { return queriesOnly_; }
    void setQueriesOnly(bool on);

    // Metres per second, of the centre of mass. A kinematic body reports how it was moved
    // over the last step and ignores writes.
    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& velocity);
    // Pushes the body at its centre of mass; a kinematic body ignores it.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Fields "mass", "drag", "angularDrag", "useGravity", "isKinematic", "queriesOnly",
    // "collisionDetectionMode" (a mode name), "constraints" (flag names, one or a list, or
    // the flags as a number), "velocity", "angularVelocity".
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    friend class PhysicsWorld;

    void settingsChanged();
    // Kinematic and kept for queries only: the body is not in Bullet's world.
    bool outsideSimulation() const { return isKinematic_ && queriesOnly_; }
    // The velocities without their parts along frozen axes.
    Vector3 withoutFrozenMoves(const Vector3& velocity) const;
    Vector3 withoutFrozenTurns(const Vector3& angularVelocity) const;

    PhysicsWorld* physics_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool queriesOnly_ = false;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is out of the simulation; for a body outside it, how it moved over
    // the last step.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;  // newtons, for the next step

    // Held by the physics world while the body takes part in it.
    bool registered_ = false;
    bool dirty_ = false;            // waiting to be rebuilt
    std::size_t listSlot_ = 0;      // its place in the world's list of bodies
    std::vector<Collider*> parts_;  // compound children, in order
    std::vector<Collider*> riders_;  // triggers moving with it on objects of their own
    std::unique_ptr<btCompoundShape> compound_;
    // The Bullet object: a btRigidBody in the simulation (simulated_), or a bare collision
    // object for a body kept for queries only.
    std::unique_ptr<btCollisionObject> body_;
    btRigidBody* simulated_ = nullptr;
    Vector3 centerOfMass_;    // in the body's frame (its object's position and rotation)
    Vector3 syncedPosition_;  // the object's pose the body last had
    Quaternion syncedRotation_;
    // Outside the simulation: the centre of mass's pose at the last step, for the velocities.
    Vector3 stepPosition_;
    Quaternion stepRotation_;
    // Synced ahead on the pool this step: only its move in the grid is left (when moved).
    bool syncedAhead_ = false;
    bool movedAhead_ = false;
};

}  // namespace platform
