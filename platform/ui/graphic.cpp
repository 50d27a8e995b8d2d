/*
 * Loads the colour and raycast flag; derived elements call this from their own deserialize.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/scene_reader.hpp"

namespace platform {

void Graphic::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "color", color_);
    reader.read(settings, "raycastTarget", raycastTarget_);
}

}  // namespace platform
