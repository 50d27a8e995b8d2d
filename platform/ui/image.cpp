/*
 * Holds the rules for loading an image from scene settings and for keeping its fill in range.
 * deserialize loads the shared graphic settings first, then the image's own, turning names into
 * enum values through the two lookup functions, which match case exactly and give nullopt for an
 * unknown name.
 */
#include "platform/ui/image.hpp"

#include "platform/core/mathf.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform {

void Image::setFillAmount(float amount) { fillAmount_ = Mathf::clamp01(amount); }

std::optional<Image::Type> Image::typeFromName(std::string_view name) {
    if (name == "Simple") return Type::Simple;
    if (name == "Filled") return Type::Filled;
    return std::nullopt;
}

std::optional<Image::FillMethod> Image::fillMethodFromName(std::string_view name) {
    if (name == "Horizontal") return FillMethod::Horizontal;
    if (name == "Vertical") return FillMethod::Vertical;
    if (name == "Radial360") return FillMethod::Radial360;
    return std::nullopt;
}

void Image::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    Graphic::deserialize(settings, reader);
    reader.read(settings, "sprite", sprite_);
    reader.readNamed(settings, "imageType", type_, typeFromName);
    reader.readNamed(settings, "fillMethod", fillMethod_, fillMethodFromName);
    // Read into a local so that the value passes through the clamp: 1.5 in a scene becomes 1.
    float fill = fillAmount_;
    if (reader.read(settings, "fillAmount", fill)) setFillAmount(fill);
}

}  // namespace platform
