/*
 * Loads a text's settings, starting with those Graphic reads; the alignment is given by name, such
 * as "MiddleCenter".
 */
#include "platform/ui/text.hpp"

#include "platform/core/scene_reader.hpp"

namespace platform {

void Text::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Graphic::deserialize(settings, reader);
    reader.read(settings, "text", text_);
    reader.read(settings, "fontSize", fontSize_);
    reader.readNamed(settings, "alignment", alignment_, textAnchorFromName);
}

}  // namespace platform
