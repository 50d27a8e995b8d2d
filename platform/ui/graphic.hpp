#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace platform {

// A visible user-interface element with a colour; texts and images are graphics, and fades
// work on any of them through the alpha of the colour. A graphic that is no raycast target
// lets presses through to what lies under it (a cover that fades away).
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace platform
