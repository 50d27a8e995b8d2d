/*
 * Keeps a box's edge lengths and builds the Bullet box from them on request. Scene settings with a
 * negative or non-finite length are reported and change nothing, while setSize itself clamps
 * negatives to zero. Both routes end in setSize, which calls shapeChanged only when the size
 * differs.
 */
#include "platform/physics/box_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/json_types.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/physics/bullet_conversions.hpp"

namespace platform {

void BoxCollider::setSize(const Vector3& size) {
    // NaN has to stop here: std::max(NaN, 0.0f) returns NaN, which never equals size_.
    if (!size.isFinite()) return;
    Vector3 s{std::max(size.x, 0.0f), std::max(size.y, 0.0f), std::max(size.z, 0.0f)};
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

void BoxCollider::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Collider::deserialize(settings, reader);
    Vector3 size;
    if (!reader.read(settings, "size", size)) return;
    if (!size.isFinite() || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
        reader.error("size",
                     "must be three finite numbers not below zero: " + settings.at("size").dump());
    else
        setSize(size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vector3& scale) const {
    // btBoxShape takes half lengths: size (2, 1, 0) at scale 1 gives (1, 0.5, 0), and the zero is
    // raised to MinimumSize.
    const Vector3 half = Vector3::scale(size_, scale) * 0.5f;
    const btVector3 extents(std::max(half.x, MinimumSize), std::max(half.y, MinimumSize),
                            std::max(half.z, MinimumSize));
    auto box = std::make_unique<btBoxShape>(extents);
    // Bullet keeps its collision margin inside the box; a thin box needs a thinner margin.
    const float thinnest = std::min({extents.x(), extents.y(), extents.z()});
    box->setMargin(std::min(box->getMargin(), 0.2f * thinnest));
    return box;
}

}  // namespace platform
