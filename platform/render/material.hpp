#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.hpp"

namespace platform {

class SceneReader;

// How a surface looks: a colour and an optional texture. Materials are assets,
// assets/Materials/<name>.json: {"color": [r, g, b, a], "texture": "Roosters/Feathers"}.
class Material {
public:
    Material() = default;
    Material(std::string name, const Color& color, std::string texture = {})
        : name_(std::move(name)), color_(color), texture_(std::move(texture)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    const std::string& texture() const { return texture_; }  // empty: none
    // The colours a model's painted corners take (a country's colours): "palette" in the
    // file; a slot the palette does not fill takes the material's colour.
    const std::vector<Color>& palette() const { return palette_; }
    void setPalette(std::vector<Color> colors) { palette_ = std::move(colors); }
    Color paint(int slot) const;
    void setTexture(std::string name) { texture_ = std::move(name); }

    // Resource path "Materials/<name>"; problems with the file are logged as errors.
    static std::shared_ptr<Material> loadResource(const std::string& path);
    // A material by name; a missing one is a warning and null.
    static std::shared_ptr<const Material> load(const std::string& name);
    // A component setting naming a material; one that cannot be found is reported through
    // the reader and reads as null.
    static std::shared_ptr<const Material> read(const nlohmann::json& settings,
                                                std::string_view key, SceneReader& reader);
    // The engine's plain material, given to new primitives.
    static std::shared_ptr<const Material> defaultMaterial();

private:
    std::string name_;
    Color color_ = Color::white();
    std::string texture_;
    std::vector<Color> palette_;
};

}  // namespace platform
