/*
 * Copies nine scene settings into the fields of the same names, as they are read. Nothing is
 * normalised: the default sunDirection has a length of about 1.15, so users of it cannot assume
 * length 1.
 */
#include "platform/render/scene_lighting.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/json_types.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform {

void SceneLighting::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "sunDirection", sunDirection);
    reader.read(settings, "sunColor", sunColor);
    reader.read(settings, "ambient", ambient);
    reader.read(settings, "shadows", shadows);
    reader.read(settings, "shadowDistance", shadowDistance);
    reader.read(settings, "skyTop", skyTop);
    reader.read(settings, "skyHorizon", skyHorizon);
    reader.read(settings, "fogStart", fogStart);
    reader.read(settings, "fogEnd", fogEnd);
}

}  // namespace platform
