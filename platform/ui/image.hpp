#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/graphic.hpp"

namespace platform {

// A picture on the user interface. A filled image shows only the fillAmount part of its
// picture (health bars, progress bars, loading bars). In a scene its kind is the setting
// "imageType" ("Simple" or "Filled"): "type" names the component itself.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string name) { sprite_ = std::move(name); }
    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    // Kept within 0 to 1.
    void setFillAmount(float amount);

    static std::optional<Type> typeFromName(std::string_view name);
    static std::optional<FillMethod> fillMethodFromName(std::string_view name);

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
};

}  // namespace platform
