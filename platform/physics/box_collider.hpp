#pragma once

#include "platform/physics/collider.hpp"

namespace platform {

// A box of the given size (whole edge lengths) in the object's local axes.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size);

    // Fields "center", "isTrigger", "size".
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace platform
