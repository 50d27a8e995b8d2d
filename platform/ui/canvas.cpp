/*
 * Loads a canvas's sortingOrder from its scene settings through the reader.
 */
#include "platform/ui/canvas.hpp"

#include "platform/core/scene_reader.hpp"

namespace platform {

void Canvas::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "sortingOrder", sortingOrder_);
}

}  // namespace platform
