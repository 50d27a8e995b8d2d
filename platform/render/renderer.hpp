#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"

namespace platform {

class Material;

// Draws its object with one material per slot. The materials are shared assets; material()
// gives this renderer its own copy of the first (named "<name> (Instance)") to change
// without touching the asset, as engines do. Switched on and off by its enabled flag.
class Renderer : public Component {
public:
    // The first slot; after material() was read, that renderer's own copy.
    std::shared_ptr<const Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<const Material> material);
    // This renderer's own copy of the first slot, made on first use; null without materials.
    Material* material();
    void setMaterial(std::shared_ptr<const Material> material) {
        setSharedMaterial(std::move(material));
    }

    const std::vector<std::shared_ptr<const Material>>& materials() const { return materials_; }
    void setMaterials(std::vector<std::shared_ptr<const Material>> materials);

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    std::vector<std::shared_ptr<const Material>> materials_;
    std::shared_ptr<Material> instance_;  // this renderer's copy, when it is in slot 0
};

}  // namespace platform
