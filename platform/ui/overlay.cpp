/*
 * Collects overlay texts in call order; beginFrame() empties the list for the next frame.
 */
#include "platform/ui/overlay.hpp"

namespace platform {

void Overlay::label(const Rect& rect, std::string text, const Color& color) {
    texts_.push_back({std::move(text), color, rect});
}

void Overlay::line(std::string text, const Color& color) {
    texts_.push_back({std::move(text), color, std::nullopt});
}

std::string Overlay::joined() const {
    std::string out;
    for (const auto& t : texts_) {
        // Tests the output, not the index, so empty texts at the start add no line breaks.
        if (!out.empty()) out += '\n';
        out += t.text;
    }
    return out;
}

void Overlay::beginFrame(float /*deltaTime*/) { texts_.clear(); }

}  // namespace platform
