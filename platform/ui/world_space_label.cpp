/*
 * Loads a label's settings; as it is no Graphic, it reads its colour itself.
 */
#include "platform/ui/world_space_label.hpp"

#include "platform/core/scene_reader.hpp"

namespace platform {

void WorldSpaceLabel::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "text", text_);
    reader.read(settings, "characterSize", characterSize_);
    reader.read(settings, "offsetZ", offsetZ_);
    reader.read(settings, "lineSpacing", lineSpacing_);
    // Anchor and alignment use different name tables: "UpperLeft" is an anchor, "Left" an
    // alignment.
    reader.readNamed(settings, "anchor", anchor_, textAnchorFromName);
    reader.readNamed(settings, "alignment", alignment_, textAlignmentFromName);
    reader.read(settings, "tabSize", tabSize_);
    reader.read(settings, "fontSize", fontSize_);
    reader.read(settings, "richText", richText_);
    reader.read(settings, "color", color_);
}

}  // namespace platform
