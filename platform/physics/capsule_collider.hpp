#pragma once

#include "platform/physics/collider.hpp"

namespace platform {

// A capsule along one local axis. The height is the whole height, end caps included; a
// height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    static constexpr int AxisX = 0;
    static constexpr int AxisY = 1;
    static constexpr int AxisZ = 2;

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }  // AxisX, AxisY or AxisZ
    void setDirection(int axis);

    // Fields "center", "isTrigger", "radius", "height", "direction" (0, 1, 2 or "X", "Y", "Z").
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = AxisY;
};

}  // namespace platform
