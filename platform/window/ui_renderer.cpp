/*
 * Lays out the active canvases as a flat list of elements and either paints that list with ImGui
 * or searches it for the button under a point. Both paths start from elements(), which walks each
 * enabled root canvas parent first, so list order is painting order and buttonAt reads the same
 * list backwards to find what is on top. The list is built afresh on each call and nothing is kept
 * between frames. Rectangles stay in bottom-left, y-up pixels, with any turn carried beside them,
 * and y is flipped only when a shape is handed to ImGui. The overlay texts go in last, above the
 * elements.
 */
#include "platform/window/ui_renderer.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/overlay.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/shape.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_anchor.hpp"
#include "platform/window/advert_panel.hpp"
#include "platform/window/imgui_draw.hpp"

namespace platform {
namespace {

// The face of a button without an image of its own.
constexpr Color kButtonFace{0.92f, 0.92f, 0.92f, 1.0f};

// Dims a graphic's colour when the object given carries a button that is not interactable;
// otherwise the colour comes back unchanged. The plain face of 0.92 grey, for example, becomes
// about 0.72 grey at half opacity. Only this one object is looked at, so a label must pass its
// parent to fade with the button.
Color tinted(Color color, const GameObject& object) {
    const Button* button = object.getComponent<Button>();
    if (button && !button->interactable()) {
        color.r *= UiRenderer::kDisabledShade;
        color.g *= UiRenderer::kDisabledShade;
        color.b *= UiRenderer::kDisabledShade;
        color.a *= UiRenderer::kDisabledAlpha;
    }
    return color;
}

// Where a ray from the rectangle's centre at this angle (radians, counter-clockwise from +x)
// leaves it, in ImGui's coordinates.
ImVec2 rimPoint(const ImVec2& centre, float halfWidth, float halfHeight, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The distances along the ray to the vertical and the horizontal sides; the nearer one is
    // where it leaves. With half sizes 50 and 20 at 45 degrees they are about 70.7 and 28.3, so
    // the point lies 20 right of and 20 above the centre. A ray almost parallel to a pair of sides
    // gets FLT_MAX instead of a division by nearly zero, and since cosine and sine are never both
    // tiny, the smaller distance stays finite.
    const float tx = std::abs(c) > 1e-6f ? halfWidth / std::abs(c) : FLT_MAX;
    const float ty = std::abs(s) > 1e-6f ? halfHeight / std::abs(s) : FLT_MAX;
    const float t = std::min(tx, ty);
    // The sine is subtracted because ImGui's y grows downwards while the angle is counted with y
    // up.
    return {centre.x + c * t, centre.y - s * t};
}

// Paints an unturned image as flat colour: the whole rectangle, or for a Filled image the share
// given by its fill amount. The horizontal and vertical fills only shrink a copy of the rectangle
// and share the final draw call; the radial one draws its own triangles and returns.
void drawImage(ImDrawList& list, const Image& image, const Rect& rect, float screenHeight,
               const Color& color) {
    const ImU32 fill = toImGui(color);
    if (image.type() != Image::Type::Filled) {
        list.AddRectFilled(topLeft(rect, screenHeight), bottomRight(rect, screenHeight), fill);
        return;
    }
    const float amount = image.fillAmount();
    if (amount <= 0.0f) return;
    Rect part = rect;
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal:
            part.width *= amount;  // from the left
            break;
        case Image::FillMethod::Vertical:
            // The rectangle's y is its bottom edge, so a smaller height lowers the top and leaves
            // the bottom in place: 100 high at 0.3 fills the lowest 30.
            part.height *= amount;  // from the bottom
            break;
        case Image::FillMethod::Radial360: {
            // From the bottom, clockwise, as a fan cut to the rectangle.
            const ImVec2 a = topLeft(rect, screenHeight);
            const ImVec2 b = bottomRight(rect, screenHeight);
            const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
            const float hw = rect.width * 0.5f;
            const float hh = rect.height * 0.5f;
            // Up to 64 triangles for a full turn, and fewer in proportion, so each spans at most
            // 5.625 degrees; an amount of 0.25 gives 16. At least one is kept so that the smallest
            // positive amount still shows.
            const int steps = std::max(1, static_cast<int>(std::ceil(amount * 64.0f)));
            // Minus a quarter turn points straight down, and the negative sweep runs clockwise
            // from there: at 0.25 the fan ends pointing left.
            const float start = -0.5f * Mathf::PI;
            const float sweep = -2.0f * Mathf::PI * amount;
            for (int i = 0; i < steps; ++i) {
                const float a0 = start + sweep * static_cast<float>(i) / steps;
                const float a1 = start + sweep * static_cast<float>(i + 1) / steps;
                list.AddTriangleFilled(centre, rimPoint(centre, hw, hh, a0),
                                       rimPoint(centre, hw, hh, a1), fill);
            }
            return;
        }
    }
    list.AddRectFilled(topLeft(part, screenHeight), bottomRight(part, screenHeight), fill);
}

// Each polygon as a fan from its first point, placed in the element's rectangle and turned
// with it.
void drawShape(ImDrawList& list, const Shape& shape, const UiRenderer::Element& element,
               float screenHeight, const Color& tint) {
    const Rect r = shape.area(element.rect);
    if (shape.clip())
        list.PushClipRect(topLeft(r, screenHeight), bottomRight(r, screenHeight), true);
    for (const Shape::Polygon& polygon : shape.polygons()) {
        // Fewer than three points enclose nothing, and the fan below reads the first two without
        // checking.
        if (polygon.points.size() < 3) continue;
        // The tint multiplies each channel, alpha included, so a white tint leaves the polygon's
        // own colours as they are.
        const Color c{polygon.color.r * tint.r, polygon.color.g * tint.g,
                      polygon.color.b * tint.b, polygon.color.a * tint.a};
        const ImU32 fill = toImGui(c);
        // Points are fractions of the shape's area: they are scaled into it, turned in y-up
        // coordinates, and only then flipped for ImGui. Flipping before the turn would reverse its
        // direction.
        auto at = [&](const Vector2& unit) {
            const Vector2 p = element.turn.apply({r.x + unit.x * r.width, r.y + unit.y * r.height});
            return ImVec2(p.x, screenHeight - p.y);
        };
        const ImVec2 first = at(polygon.points[0]);
        ImVec2 previous = at(polygon.points[1]);
        // Each further point closes a triangle with the first and the previous one, so n points
        // give n - 2 triangles. The fan fills the outline exactly when the polygon is convex.
        for (std::size_t i = 2; i < polygon.points.size(); ++i) {
            const ImVec2 next = at(polygon.points[i]);
            list.AddTriangleFilled(first, previous, next, fill);
            previous = next;
        }
    }
    if (shape.clip()) list.PopClipRect();
}

void drawText(ImDrawList& list, const Text& text, const Rect& rect, float screenHeight,
              const Color& color) {
    if (text.text().empty()) return;
    ImFont* font = ImGui::GetFont();
    // Lettering grows and shrinks with its element (a panel growing from nothing), and with
    // a screen taller than the one the sizes are set for, as the anchored elements do.
    const float screenScale = std::max(1.0f, screenHeight / UiRenderer::kReferenceHeight);
    // A font size of 20 at scale 0.5 on a screen 1200 high gives 20 * 0.5 * 2 = 20 pixels. The
    // absolute value keeps the size positive for a mirrored element.
    const float size = static_cast<float>(std::max(1, text.fontSize())) *
                       std::abs(text.transform().lossyScale().y) * screenScale;
    // Below one pixel nothing is readable, and a panel growing from scale zero passes through
    // here.
    if (size < 1.0f) return;
    // ImGui takes a wrap width of zero as no wrapping, so a very narrow rectangle is held to at
    // least one pixel.
    const float wrap = std::max(1.0f, rect.width);
    const char* begin = text.text().c_str();
    const char* end = begin + text.text().size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
    const Vector2 anchor = textAnchorPoint(text.alignment());
    // The anchor shares out the space left over: text 120 wide in a rectangle of 200 starts 40 in
    // at an anchor of 0.5 and 80 in at 1. Text larger than its rectangle makes the space negative
    // and sticks out on the side away from the anchor, or on both sides when centred.
    const float x = rect.x + (rect.width - extent.x) * anchor.x;
    const float bottom = rect.y + (rect.height - extent.y) * anchor.y;
    list.AddText(font, size, ImVec2(x, screenHeight - (bottom + extent.y)), toImGui(color), begin,
                 end, wrap);
}

// The parent's turn, then the element's own about its centre.
UiRenderer::Turn turned(const UiRenderer::Turn& parent, const Rect& rect, float degrees) {
    if (degrees == 0.0f) return parent;
    const float a = degrees * Mathf::Deg2Rad;
    UiRenderer::Turn own{std::cos(a), std::sin(a), {}};
    const Vector2 c = rect.center();
    // The offset is the centre minus the turned centre, which leaves the centre where it was. A 90
    // degree turn about (10, 0) has offset (10, -10), and applying it to (10, 0) gives (10, 0)
    // again.
    own.offset = {c.x - (own.cosine * c.x - own.sine * c.y), c.y - (own.sine * c.x + own.cosine * c.y)};
    // Composes the two so that the element's own turn acts first and the parent's second: the
    // rotations multiply, and the own offset is itself carried through the parent's turn. Swapping
    // them would move a turned child off its turned parent.
    return {parent.cosine * own.cosine - parent.sine * own.sine,
            parent.sine * own.cosine + parent.cosine * own.sine,
            parent.apply(own.offset)};
}

// Adds the object before its children, so children are drawn over their parents. An inactive
// object ends the walk for its whole subtree. An object without a RectTransform adds no element,
// but its children are still visited and inherit the turn unchanged.
void collectElements(GameObject& object, const Vector2& screenSize, const Rect& area,
                     const UiRenderer::Turn& turn, std::vector<UiRenderer::Element>& out) {
    if (!object.activeSelf()) return;
    UiRenderer::Turn mine = turn;
    if (const auto* layout = object.getComponent<RectTransform>()) {
        const Rect rect = layout->coversCanvas() ? Rect{0.0f, 0.0f, screenSize.x, screenSize.y}
                                                 : layout->screenRect(screenSize, area);
        float degrees = object.transform().localEulerAngles().z;
        // Brings the angle to the short way round, such as 350 to -10, which is the same turn.
        if (degrees > 180.0f) degrees -= 360.0f;
        mine = turned(turn, rect, degrees);
        out.push_back({&object, rect, mine});
    }
    for (Transform* child : object.transform().children())
        collectElements(child->gameObject(), screenSize, area, mine, out);
}

// Only what is drawn takes a press: a graphic that is on and a raycast target, or the plain
// face of a button without an image of its own. A button whose image is off is not seen.
bool takesPresses(const GameObject& object) {
    for (const Graphic* graphic : object.getComponents<Graphic>())
        if (graphic->enabled() && graphic->raycastTarget()) return true;
    // Reached only when no graphic took the press. Having an Image at all, on or off, rules out
    // the plain face, matching the condition in drawElement.
    const Button* button = object.getComponent<Button>();
    return button && button->enabled() && !object.getComponent<Image>();
}

}  // namespace

std::vector<UiRenderer::Element> UiRenderer::elements(const World& world,
                                                      const Vector2& screenSize) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.findObjectsOfType<Canvas>()) {
        const Transform* parent = canvas->transform().parent();
        // A canvas with another above it is already reached by walking the outer one; listing it
        // as a root too would draw its elements twice. It also stays hidden when that outer root
        // is disabled.
        if (!parent || !parent->gameObject().getComponentInParent<Canvas>())
            roots.push_back(canvas);
    }
    // The stable sort keeps canvases of equal order as the world returned them, so their overlap
    // does not flicker between frames.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    std::vector<Element> out;
    const Rect area = layoutArea(world, screenSize);
    for (Canvas* canvas : roots)
        if (canvas->enabled()) collectElements(canvas->gameObject(), screenSize, area, Turn{}, out);
    return out;
}

Rect UiRenderer::layoutArea(const World& world, const Vector2& screenSize) {
    float bottom = 0.0f;
    float top = screenSize.y;
    for (const AdvertPanel::Banner& banner : AdvertPanel::banners(world, screenSize)) {
        // A banner centred above the middle lowers the top edge, and any other raises the bottom.
        // On a screen 800 high, banners covering 0 to 50 and 740 to 800 leave an area from 50 that
        // is 690 high. The width is not reduced, and strips that meet give height zero rather than
        // a negative one.
        if (banner.rect.center().y > screenSize.y * 0.5f)
            top = std::min(top, banner.rect.y);
        else
            bottom = std::max(bottom, banner.rect.yMax());
    }
    return {0.0f, bottom, screenSize.x, std::max(0.0f, top - bottom)};
}

Button* UiRenderer::buttonAt(const World& world, const Vector2& screenSize, const Vector2& point) {
    const std::vector<Element> all = elements(world, screenSize);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const GameObject& object = *it->object;
        if (!takesPresses(object) || !it->rect.contains(point)) continue;
        // Starts at the element itself and climbs, so a press on a label reaches the button around
        // it. The button is returned whether or not it is interactable, which the caller has to
        // check.
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (auto* button = t->gameObject().getComponent<Button>()) return button;
        return nullptr;  // the topmost element takes the press, even without a button
    }
    return nullptr;
}

void UiRenderer::draw(const World& world, const Vector2& screenSize) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const Element& element : elements(world, screenSize))
        drawElement(list, element, screenSize.y);
    drawOverlay(list, world);
}

void UiRenderer::drawElement(ImDrawList& list, const Element& element, float screenHeight) {
    const GameObject& object = *element.object;
    const auto* image = object.getComponent<Image>();
    // Turned images need a quad because ImGui's filled rectangle is always upright. Filled images
    // go to drawImage instead, which takes no turn.
    if (image && image->enabled() && !element.turn.none() && image->type() != Image::Type::Filled) {
        const Rect& r = element.rect;
        ImVec2 corners[4];
        const Vector2 points[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = element.turn.apply(points[i]);
            corners[i] = {p.x, screenHeight - p.y};
        }
        list.AddQuadFilled(corners[0], corners[1], corners[2], corners[3],
                           toImGui(tinted(image->color(), object)));
    } else if (image && image->enabled()) {
        drawImage(list, *image, element.rect, screenHeight, tinted(image->color(), object));
    } else if (const auto* button = object.getComponent<Button>();
               !image && button && button->enabled()) {
        // A button without an image of its own gets a plain face; one whose image is turned
        // off is not seen.
        list.AddRectFilled(topLeft(element.rect, screenHeight),
                           bottomRight(element.rect, screenHeight),
                           toImGui(tinted(kButtonFace, object)));
    }
    // Shape and text follow the image or plain face, so on one object they lie over it, with the
    // text on top.
    if (const auto* shape = object.getComponent<Shape>(); shape && shape->enabled())
        drawShape(list, *shape, element, screenHeight, tinted(shape->color(), object));
    if (const auto* text = object.getComponent<Text>(); text && text->enabled()) {
        // A button's label fades with the button.
        Color color = text->color();
        if (const Transform* parent = object.transform().parent())
            color = tinted(color, parent->gameObject());
        // Lettering of a turned element moves with it and stays upright.
        Rect at = element.rect;
        // Only the centre is turned; the rectangle keeps its size around it, and without a turn it
        // stays where it was.
        const Vector2 centre = element.turn.apply(at.center());
        at.x = centre.x - at.width * 0.5f;
        at.y = centre.y - at.height * 0.5f;
        drawText(list, *text, at, screenHeight, color);
    }
}

void UiRenderer::drawOverlay(ImDrawList& list, const World& world) {
    const Overlay* overlay = world.findService<Overlay>();
    if (!overlay) return;
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    float lineY = 4.0f;
    for (const OverlayText& entry : overlay->texts()) {
        const char* begin = entry.text.c_str();
        const char* end = begin + entry.text.size();
        if (entry.rect) {
            // Overlay rectangles are used without a flip, so their y counts down from the top of
            // the screen, unlike the elements' rectangles.
            list.AddText(font, size, ImVec2(entry.rect->x, entry.rect->y), toImGui(entry.color),
                         begin, end, std::max(1.0f, entry.rect->width));
        } else {
            list.AddText(font, size, ImVec2(4.0f, lineY), toImGui(entry.color), begin, end);
            // Entries without a rectangle stack from the top-left corner, each moving the next
            // down by its measured height, so one with several lines takes the room it needs.
            lineY += font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).y;
        }
    }
}

}  // namespace platform
