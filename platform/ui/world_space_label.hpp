#pragma once

#include <string>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/text_anchor.hpp"

namespace platform {

// A text shown in the scene at its object's position (debug texts over people). Sizes are
// in scene units per character; offsetZ pushes it towards or away from the viewer.
class WorldSpaceLabel : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float size) { characterSize_ = size; }
    float offsetZ() const { return offsetZ_; }
    void setOffsetZ(float offset) { offsetZ_ = offset; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor a) { anchor_ = a; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    int tabSize() const { return tabSize_; }
    void setTabSize(int size) { tabSize_ = size; }
    int fontSize() const { return fontSize_; }  // 0: the font's own size
    void setFontSize(int size) { fontSize_ = size; }
    bool richText() const { return richText_; }
    void setRichText(bool on) { richText_ = on; }
    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    std::string text_;
    float characterSize_ = 1.0f;
    float offsetZ_ = 0.0f;
    float lineSpacing_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    int tabSize_ = 4;
    int fontSize_ = 0;
    bool richText_ = true;
    Color color_ = Color::white();
};

}  // namespace platform
