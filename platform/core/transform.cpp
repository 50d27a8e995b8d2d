/*
 * Stores position, rotation and scale relative to a parent and works out the world values by
 * walking up the parents on each call. Nothing is cached here, so a parent's change shows in its
 * children at once. The setters of world values convert to the parent's space and store the local
 * result. Moves of a root and changes of parent are reported to the World.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace platform {

Vector3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setLocalPosition(const Vector3& p) {
    // Caches of where objects stand watch the World's count of root moves.
    const bool same = p.x == localPosition_.x && p.y == localPosition_.y && p.z == localPosition_.z;
    // A child's move is not counted, nor is writing the same position again.
    if (!parent_ && !same) owner_->world().noteRootMoved(*owner_);
    localPosition_ = p;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& world) {
    Quaternion q = world.normalized();
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation_ = parent_ ? (Quaternion::inverse(parent_->rotation()) * q).normalized() : q;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::rotate(const Vector3& eulerDeg) {
    localRotation_ = (localRotation_ * Quaternion::euler(eulerDeg)).normalized();
}

void Transform::lookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 dir = worldPoint - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (dir.sqrMagnitude() > 0.0f) setRotation(Quaternion::lookRotation(dir, up));
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    return position() + rotation() * Vector3::scale(lossyScale(), local);
}

// Undoes transformPoint in reverse: position, rotation, then scale. An axis of scale 0 cannot be
// undone and gives 0: without rotation, an offset of (4, 5, 6) at scale (2, 0, 1) gives (2, 0, 6).
Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    Vector3 p = Quaternion::inverse(rotation()) * (world - position());
    Vector3 s = lossyScale();
    return {s.x != 0 ? p.x / s.x : 0.0f, s.y != 0 ? p.y / s.y : 0.0f, s.z != 0 ? p.z / s.z : 0.0f};
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // Read before the parent changes, as both are derived through the old one. World scale is not
    // kept.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_->refreshActiveInHierarchy();
    owner_->world().noteRootMoved(*owner_);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Takes the first child of each name and tries no other branch. An empty path gives null; "Head/"
// finds the same as "Head".
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A root gives 0 wherever it stands among the roots.
int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace platform
