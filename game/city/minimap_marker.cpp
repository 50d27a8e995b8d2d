/*
 * A marker counts as shown when it is enabled and its object is active; an unset shownWith adds no
 * further condition.
 */
#include "game/city/minimap_marker.hpp"

#include "platform/core/scene_reader.hpp"

namespace game {

bool MinimapMarker::shown() const {
    if (!enabled() || !gameObject().activeInHierarchy()) return false;
    return !shownWith || shownWith->activeInHierarchy();
}

void MinimapMarker::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "color", color);
    reader.reference(settings, "shownWith", shownWith);
}

}  // namespace game
