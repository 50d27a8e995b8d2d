/*
 * Keeps an object's pose in local form only and links objects into a tree through plain pointers,
 * which own nothing. The world-space helpers reduce to a few primitives: Euler, axis and direction
 * calls go through rotation() or setRotation(), and translate() goes through position() and
 * setPosition(). No field here holds a world value, so a change to a parent's local pose shows in
 * its descendants on their next world read.
 */
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

class GameObject;

// Position, rotation and scale of an object, relative to its parent. World values are
// derived from the chain of parents on each read.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    // Copying is off because parents and children refer to a transform by its address, and two
    // transforms must not claim one place in the tree.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 position() const;
    void setPosition(const Vector3& world);
    Quaternion rotation() const;
    void setRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& deg) { setRotation(Quaternion::euler(deg)); }

    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    // Normalizes before storing, so callers may pass a quaternion that has drifted from unit
    // length.
    void setLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& deg) { localRotation_ = Quaternion::euler(deg); }
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(const Vector3& f) { setRotation(Quaternion::lookRotation(f)); }

    // The offset follows world axes: (0, 0, 1) moves along world z whichever way the object faces.
    void translate(const Vector3& worldOffset) { setPosition(position() + worldOffset); }
    void rotate(const Vector3& eulerDeg);  // about local axes
    void lookAt(const Vector3& worldPoint, const Vector3& up = Vector3::up());
    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(const Vector3& world) const {
        // Undoes the rotation alone; position and scale play no part.
        return Quaternion::inverse(rotation()) * world;
    }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, as the engine does by default.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    // Child by name, or by a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    bool isChildOf(const Transform& other) const;

private:
    GameObject* owner_;
    // Null marks a root object.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace platform
