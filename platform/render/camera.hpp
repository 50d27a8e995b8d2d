#pragma once

#include <optional>
#include <string_view>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace platform {

class World;

// A view of the scene from its object, looking along the object's forward direction.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void setNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void setFarClipPlane(float d) { farClipPlane_ = d; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(ClearFlags f) { clearFlags_ = f; }
    float depth() const { return depth_; }  // cameras draw in increasing depth
    void setDepth(float d) { depth_ = d; }

    // The main camera: the first enabled camera on an active object tagged "MainCamera",
    // otherwise the one on the object named "Main Camera"; null when there is neither.
    static Camera* main(const World& world);

    static std::optional<ClearFlags> clearFlagsFromName(std::string_view name);

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    float depth_ = -1.0f;
};

}  // namespace platform
