/*
 * Switches a rooster's accessory objects on and off and paints its body. read() fills the
 * references from the scene settings, wear() applies one accessory row, and wearOwned() replays
 * the owned rows from the preferences.
 */
#include "game/models/rooster_pieces.hpp"

#include <nlohmann/json.hpp>

#include "game/shop/accessory_table.hpp"
#include "game/state/country.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/material.hpp"
#include "platform/render/skinned_mesh_renderer.hpp"

namespace game {

// Returns the address of the member so that read() can fill it; an unknown name gives null. Names
// must match the members letter for letter, "rightcasualshow" included.
platform::Ref<platform::GameObject>* RoosterPieces::piece(std::string_view name) {
    if (name == "cap") return &cap;
    if (name == "rightchanchan") return &rightchanchan;
    if (name == "leftchanchan") return &leftchanchan;
    if (name == "helmet") return &helmet;
    if (name == "helmetwithhairs") return &helmetwithhairs;
    if (name == "shirt") return &shirt;
    if (name == "rightmughalshoe") return &rightmughalshoe;
    if (name == "rightcasualshow") return &rightcasualshow;
    if (name == "leftmughalshoe") return &leftmughalshoe;
    if (name == "leftcasualshoe") return &leftcasualshoe;
    if (name == "redhaar") return &redhaar;
    if (name == "jewellery") return &jewellery;
    return nullptr;
}

void RoosterPieces::wear(const Accessory& accessory) {
    for (auto name : accessory.hiddenFirst)
        if (auto* p = piece(name); p && *p && (*p)->activeSelf()) (*p)->setActive(false);
    for (auto name : accessory.shown)
        if (auto* p = piece(name); p && *p) (*p)->setActive(true);
}

// With several head pieces owned the last row wins: Cap, then Helmet, then Helmetwithhairs leaves
// just the plumed helmet showing.
void RoosterPieces::wearOwned() {
    for (const Accessory& a : AccessoryTable::rows())
        if (platform::Prefs::getInt(a.key) == 1) wear(a);
}

std::shared_ptr<const platform::Material> RoosterPieces::paint(platform::GameObject* rooster,
                                                               const Country& country) {
    auto material = platform::Material::load(std::string(country.material));
    if (rooster && material)
        if (auto* mesh = rooster->getComponentInChildren<platform::SkinnedMeshRenderer>(true))
            mesh->setSharedMaterial(material);
    // The material is returned even when there is no rooster or mesh to paint.
    return material;
}

void RoosterPieces::read(const nlohmann::json& settings, platform::SceneReader& reader) {
    // The result of piece() is dereferenced unchecked, so a name added to Pieces needs its line in
    // piece() too.
    for (auto name : AccessoryTable::Pieces) reader.reference(settings, name, *piece(name));
}

}  // namespace game
