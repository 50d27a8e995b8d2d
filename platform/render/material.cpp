/*
 * Reads materials from JSON assets and picks the colour a painted slot is drawn with. Both load
 * and read look a name up under "Materials/" through Resources and return null on a miss; they
 * differ in who is told, the log or the scene reader. loadResource parses the document field by
 * field, so a bad field costs only that field and not the material.
 */
#include "platform/render/material.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform {

// Null comes back only when the asset does not load or its top level is not an object. A missing
// or malformed field keeps the member's default.
std::shared_ptr<Material> Material::loadResource(const std::string& path) {
    auto asset = loadJsonAsset(path);
    if (!asset) return nullptr;
    const std::filesystem::path file = asset->file;
    const nlohmann::json& j = asset->document;
    if (!j.is_object()) {
        Debug::logError(file.string() + ": a material must be a JSON object with a \"color\"");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    // The name is the last piece of the resource path, so "Materials/Red" gives "Red".
    material->name_ = std::filesystem::path(path).filename().string();
    if (auto it = j.find("color"); it != j.end()) {
        try {
            // A failed conversion throws before the assignment, so the colour stays white.
            material->color_ = it->get<Color>();
        } catch (const nlohmann::json::exception&) {
            Debug::logError(file.string() +
                            ": \"color\" must be [r, g, b] or [r, g, b, a]: " + it->dump());
        }
    }
    if (auto it = j.find("texture"); it != j.end() && !it->is_null()) {
        if (it->is_string())
            material->texture_ = it->get<std::string>();
        else
            Debug::logError(file.string() + ": \"texture\" must name a texture: " + it->dump());
    }
    if (auto it = j.find("palette"); it != j.end() && !it->is_null()) {
        try {
            // The list is converted whole before it is assigned: one bad colour leaves the palette
            // empty.
            material->palette_ = it->get<std::vector<Color>>();
        } catch (const nlohmann::json::exception&) {
            Debug::logError(file.string() + ": \"palette\" must be a list of colours: " +
                            it->dump());
        }
    }
    return material;
}

// Slots count from 1: with two palette colours, slot 2 gives palette_[1] and slot 3 falls back to
// color_. Slot 0 must fail the first test, or slot - 1 would wrap to a huge index.
Color Material::paint(int slot) const {
    if (slot >= 1 && static_cast<std::size_t>(slot) <= palette_.size())
        return palette_[static_cast<std::size_t>(slot - 1)];
    return color_;
}

std::shared_ptr<const Material> Material::load(const std::string& name) {
    auto material = Resources::load<Material>("Materials/" + name);
    if (!material) Debug::logWarning("Material \"" + name + "\" not found in Materials");
    return material;
}

std::shared_ptr<const Material> Material::read(const nlohmann::json& settings, std::string_view key,
                                               SceneReader& reader) {
    std::string name;
    // An unread or empty setting gives null with no error raised here; only a name that finds
    // nothing is reported below.
    if (!reader.read(settings, key, name) || name.empty()) return nullptr;
    auto material = Resources::load<Material>("Materials/" + name);
    if (!material)
        reader.error(std::string(key), "names a material that cannot be found: \"" + name + "\"");
    return material;
}

std::shared_ptr<const Material> Material::defaultMaterial() {
    // Immutable and shared by every primitive, so it is no class-wide state to reset.
    static const auto plain = std::make_shared<const Material>("Default-Material", Color::white());
    return plain;
}

}  // namespace platform
