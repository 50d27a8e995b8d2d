#pragma once

#include "platform/physics/collider.hpp"

namespace platform {

// A sphere; it grows with the largest of the object's three scales.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    // Fields "center", "isTrigger", "radius".
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
