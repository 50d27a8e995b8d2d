/*
 * Works out where a user-interface element lies on the screen from its anchors, pivot, offset and
 * size. screenRect climbs to the nearest ancestor with a RectTransform, asks it for its own
 * rectangle, then lays this element out inside with rectIn and scales the result. Nothing is
 * cached, so each call walks the chain again.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {

// In a parent 800 wide from x 0, anchors 0 to 1, sizeDelta.x -20 and a middle pivot give width
// 780, pivotX 400 and x 10.
Rect RectTransform::rectIn(const Rect& parent) const {
    const float left = parent.x + anchorMin_.x * parent.width;
    const float right = parent.x + anchorMax_.x * parent.width;
    const float bottom = parent.y + anchorMin_.y * parent.height;
    const float top = parent.y + anchorMax_.y * parent.height;
    const float width = right - left + sizeDelta_.x;
    const float height = top - bottom + sizeDelta_.y;
    const float pivotX = left + (right - left) * pivot_.x + anchoredPosition_.x;
    const float pivotY = bottom + (top - bottom) * pivot_.y + anchoredPosition_.y;
    return {pivotX - pivot_.x * width, pivotY - pivot_.y * height, width, height};
}

// The pivot point stays put: x 350 and width 100, doubled about a middle pivot, become x 300 and
// width 200.
Rect RectTransform::scaledAboutPivot(const Rect& r) const {
    const Vector3& scale = transform().localScale();
    const float px = r.x + pivot_.x * r.width;
    const float py = r.y + pivot_.y * r.height;
    return {px - pivot_.x * r.width * scale.x, py - pivot_.y * r.height * scale.y,
            r.width * scale.x, r.height * scale.y};
}

Rect RectTransform::screenRect(const Vector2& screenSize) const {
    return screenRect(screenSize, {0.0f, 0.0f, screenSize.x, screenSize.y});
}

Rect RectTransform::screenRect(const Vector2& screenSize, const Rect& canvasArea) const {
    if (getComponent<Canvas>()) return canvasArea;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        // Looked for before Canvas: a parent that has both returns canvasArea from its own call.
        // Objects with neither are passed over, their scale included.
        if (auto* parent = t->gameObject().getComponent<RectTransform>())
            return scaledAboutPivot(rectIn(parent->screenRect(screenSize, canvasArea)));
        if (t->gameObject().getComponent<Canvas>()) return scaledAboutPivot(rectIn(canvasArea));
    }
    // With no canvas above, the element is laid out in the full screen and canvasArea is not used.
    return scaledAboutPivot(rectIn({0.0f, 0.0f, screenSize.x, screenSize.y}));
}

bool RectTransform::coversCanvas() const {
    if (getComponent<Canvas>()) return true;
    const Transform* parent = transform().parent();
    // Only the direct parent counts, so an element nested deeper gives false even if it fills the
    // canvas.
    if (!parent || !parent->gameObject().getComponent<Canvas>()) return false;
    const Vector3& scale = transform().localScale();
    return anchorMin_ == Vector2{0.0f, 0.0f} && anchorMax_ == Vector2{1.0f, 1.0f} &&
           sizeDelta_ == Vector2{0.0f, 0.0f} && anchoredPosition_ == Vector2{0.0f, 0.0f} &&
           scale.x == 1.0f && scale.y == 1.0f;
}

void RectTransform::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "anchorMin", anchorMin_);
    reader.read(settings, "anchorMax", anchorMax_);
    reader.read(settings, "anchoredPosition", anchoredPosition_);
    reader.read(settings, "sizeDelta", sizeDelta_);
    reader.read(settings, "pivot", pivot_);
}

}  // namespace platform
