#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/world_service.hpp"
#include "platform/ui/rect.hpp"

namespace platform {

// One text of the immediate-mode overlay. Without a rectangle it is a line of the running
// list at the top-left corner, in the order drawn. Rectangles measure from the screen's
// top-left corner, y down.
struct OverlayText {
    std::string text;
    Color color;
    std::optional<Rect> rect;
};

// Texts drawn over everything, asked for anew every frame (debug readouts). What was drawn
// during a frame stays readable until the next frame begins, so a window can show it.
class Overlay : public WorldService {
public:
    explicit Overlay(World& world) : WorldService(world) {}

    void label(const Rect& rect, std::string text, const Color& color = Color::white());
    void line(std::string text, const Color& color = Color::white());

    const std::vector<OverlayText>& texts() const { return texts_; }
    // The lines and labels of this frame joined by line breaks, for logs and tests.
    std::string joined() const;

    void beginFrame(float deltaTime) override;

private:
    std::vector<OverlayText> texts_;
};

}  // namespace platform
