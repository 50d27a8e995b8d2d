/*
 * Keeps a renderer's list of material slots and swaps a private copy into slot 0 when someone asks
 * for a material to change. Both setters drop instance_, so the next material() call copies
 * whatever then fills slot 0.
 */
#include "platform/render/renderer.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/scene_reader.hpp"
#include "platform/render/material.hpp"

namespace platform {

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<const Material> material) {
    instance_.reset();
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

Material* Renderer::material() {
    if (materials_.empty() || !materials_.front()) return nullptr;
    // The copy replaces the asset in slot 0, so sharedMaterial() and materials() show it too, and
    // later calls return it without copying again.
    if (!instance_ || materials_.front() != instance_) {
        instance_ = std::make_shared<Material>(*materials_.front());
        instance_->setName(materials_.front()->name() + " (Instance)");
        materials_.front() = instance_;
    }
    return instance_.get();
}

void Renderer::setMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    instance_.reset();
    materials_ = std::move(materials);
}

void Renderer::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    if (settings.contains("material"))
        setSharedMaterial(Material::read(settings, "material", reader));
    // Read after "material", so a valid list replaces that slot along with the rest; an empty list
    // leaves no slots.
    auto it = settings.find("materials");
    if (it == settings.end() || it->is_null()) return;
    if (!it->is_array()) {
        reader.error("materials", "must be a list of material names");
        return;
    }
    std::vector<std::shared_ptr<const Material>> list;
    for (const auto& entry : *it) {
        // Material::read looks its value up by key, so each entry is wrapped in a small object of
        // its own.
        nlohmann::json single = {{"materials", entry}};
        list.push_back(
            Material::read(single, "materials", reader));  // a missing one keeps its slot
    }
    setMaterials(std::move(list));
}

}  // namespace platform
