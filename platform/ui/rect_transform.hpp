#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"
#include "platform/ui/rect.hpp"

namespace platform {

// Layout of a user-interface element in screen units, relative to the rectangle of its
// nearest parent with a RectTransform (or the whole screen for a root). The anchors are
// fractions of the parent rectangle; the pivot is a fraction of the element's own rectangle;
// anchoredPosition puts the pivot relative to the anchor point; sizeDelta is the size beyond
// the anchors' span (the plain size when both anchors are equal). Origin bottom-left, y up.
class RectTransform : public Component {
public:
    const Vector2& anchorMin() const { return anchorMin_; }
    void setAnchorMin(const Vector2& a) { anchorMin_ = a; }
    const Vector2& anchorMax() const { return anchorMax_; }
    void setAnchorMax(const Vector2& a) { anchorMax_ = a; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(const Vector2& p) { anchoredPosition_ = p; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(const Vector2& s) { sizeDelta_ = s; }
    const Vector2& pivot() const { return pivot_; }
    void setPivot(const Vector2& p) { pivot_ = p; }

    // The element's rectangle inside a given parent rectangle.
    Rect rectIn(const Rect& parent) const;
    // The element's rectangle on a screen of the given size, through its parents, each grown
    // or shrunk by its transform's local scale about its pivot (a panel that grows from
    // nothing). An object with a Canvas spans the whole screen.
    Rect screenRect(const Vector2& screenSize) const;
    // The same inside a canvas that spans only part of the screen (the part an advert banner
    // leaves).
    Rect screenRect(const Vector2& screenSize, const Rect& canvasArea) const;
    // Spans its whole canvas with no margin: a backdrop or a cover, drawn over the whole
    // screen whatever part of it the canvas lays out in.
    bool coversCanvas() const;

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    Rect scaledAboutPivot(const Rect& r) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace platform
