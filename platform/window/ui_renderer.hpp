#pragma once

#include <vector>

#include "platform/core/vector3.hpp"
#include "platform/ui/rect.hpp"

struct ImDrawList;

namespace platform {

class Button;
class GameObject;
class World;

// Draws the user interface of the active canvases with Dear ImGui where the elements'
// RectTransforms put them (images with their colour and fill, texts, buttons dimmed when not
// interactable; hidden panels are inactive objects and not drawn), then the overlay texts,
// and finds the button a press reaches. Screen units are pixels, origin bottom-left, y up.
class UiRenderer {
  public:
    // An element in drawing order: later ones are on top.
    // A turn of the screen's plane: p' = R p + offset, R turning by the angle whose cosine
    // and sine are given. An element turned about z (a prize wheel) turns its children with it.
    struct Turn {
        float cosine = 1.0f;
        float sine = 0.0f;
        Vector2 offset{0.0f, 0.0f};
        Vector2 apply(const Vector2& p) const {
            return {cosine * p.x - sine * p.y + offset.x, sine * p.x + cosine * p.y + offset.y};
        }
        bool none() const { return sine == 0.0f && cosine == 1.0f; }
    };
    struct Element {
        GameObject* object;
        Rect rect;  // before its turn
        Turn turn;
    };

    // Every active element of every active root canvas, canvases by sorting order. Canvases
    // lay out in the layout area; what covers a whole canvas is drawn over the whole screen.
    static std::vector<Element> elements(const World& world, const Vector2& screenSize);
    // The screen less the strips of the advert banners on show: panels, dialogues and the
    // play controls sit clear of a banner.
    static Rect layoutArea(const World& world, const Vector2& screenSize);
    // The button of the topmost element under the point that is drawn and takes presses
    // (graphics that are off or no raycast target let it through, and so does a button whose
    // image is off), or of the nearest parent of that element with a button; null when the
    // point reaches none.
    static Button* buttonAt(const World& world, const Vector2& screenSize, const Vector2& point);

    // Into ImGui's background list; call between ImGui::NewFrame and ImGui::Render.
    void draw(const World& world, const Vector2& screenSize);

    // The screen height font sizes are given for; taller screens scale the lettering up
    // with the elements, smaller ones keep it at its size to stay readable.
    static constexpr float kReferenceHeight = 600.0f;

    // Tint of a button that cannot be pressed.
    static constexpr float kDisabledShade = 0.78f;
    static constexpr float kDisabledAlpha = 0.5f;

  private:
    void drawElement(ImDrawList& list, const Element& element, float screenHeight);
    void drawOverlay(ImDrawList& list, const World& world);
};

}  // namespace platform
