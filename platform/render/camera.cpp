/*
 * Chooses the camera a world is seen through, and fills a camera's fields from its scene settings,
 * turning the clear mode's text into its enum value.
 */
#include "platform/render/camera.hpp"

#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace platform {

Camera* Camera::main(const World& world) {
    // Objects are told apart by tag and name before their components are looked through: a
    // town has thousands of objects and one or two cameras.
    Camera* named = nullptr;
    for (const GameObject* object : world.allObjects()) {
        if (!object->activeInHierarchy()) continue;
        const bool tagged = object->compareTag("MainCamera");
        // Once a fallback is held, other untagged objects are passed over, but the scan goes on
        // because a tagged camera found later still wins.
        if (!tagged && (named || object->name() != "Main Camera")) continue;
        for (Camera* camera : object->getComponents<Camera>()) {
            // A disabled camera does not end the search, so a later object with the same tag or
            // name can still supply one.
            if (!camera->enabled()) continue;
            if (tagged) return camera;
            if (!named) named = camera;
        }
    }
    return named;
}

std::optional<Camera::ClearFlags> Camera::clearFlagsFromName(std::string_view name) {
    if (name == "Skybox") return ClearFlags::Skybox;
    if (name == "SolidColor") return ClearFlags::SolidColor;
    if (name == "Depth") return ClearFlags::Depth;
    if (name == "Nothing") return ClearFlags::Nothing;
    // Matching is exact, case included: "skybox" gives no value.
    return std::nullopt;
}

void Camera::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "fieldOfView", fieldOfView_);
    reader.read(settings, "nearClipPlane", nearClipPlane_);
    reader.read(settings, "farClipPlane", farClipPlane_);
    reader.read(settings, "backgroundColor", backgroundColor_);
    reader.readNamed(settings, "clearFlags", clearFlags_, clearFlagsFromName);
    reader.read(settings, "depth", depth_);
}

}  // namespace platform
