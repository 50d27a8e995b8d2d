/*
 * Declares the text element, which adds a string, a font size and an alignment to a Graphic.
 */
#pragma once

#include <string>

#include "platform/ui/graphic.hpp"
#include "platform/ui/text_anchor.hpp"

namespace platform {

// A text on the user interface (readouts, dialogue texts, typed briefings).
class Text : public Graphic {
public:
    // The string as it was set; any markup in it is still there.
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }

    // Hides Graphic's version from the caller, so it must call that one itself.
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace platform
