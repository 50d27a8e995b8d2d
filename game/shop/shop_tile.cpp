/*
 * Looks up the tile's accessory once at start, then rebuilds the status text every frame from the
 * stored ownership and the rooster's visible pieces. Polling means a purchase or a change of
 * outfit shows up without any notification.
 */
#include "game/shop/shop_tile.hpp"

#include "game/shop/accessory_table.hpp"
#include "game/shop/player_rooster_selection.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"

namespace game {

// Worn is tested before owned, so a visible accessory reads "Worn" whatever the store says. A
// price of 300 reads "$300".
std::string ShopTile::statusText(const Accessory& accessory, bool owned, bool worn) {
    if (worn) return WornText;
    if (owned) return OwnedText;
    return "$" + std::to_string(accessory.price);
}

void ShopTile::start() {
    accessory_ = AccessoryTable::byKey(accessory);
    // After a failed lookup accessory_ stays null, and update then leaves the tile alone.
    if (!accessory_)
        platform::Debug::logError("ShopTile: \"" + accessory + "\" is no accessory of the shop");
    else if (name)
        name->setText(std::string(accessory_->label));
}

void ShopTile::update() {
    if (!accessory_ || !status) return;
    const bool owned = platform::Prefs::getInt(accessory_->key) == 1;
    bool worn = static_cast<bool>(selection);
    if (selection)
        for (auto piece : accessory_->shown) {
            // One hidden or absent piece is enough to clear worn. The lookup may give no entry, or
            // an entry whose reference is empty, hence two checks before activeSelf.
            const auto* held = selection->pieces.piece(piece);
            worn = worn && held && *held && (*held)->activeSelf();
        }
    status->setText(statusText(*accessory_, owned, worn));
}

void ShopTile::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "accessory", accessory);
    reader.reference(settings, "selection", selection);
    reader.reference(settings, "name", name);
    reader.reference(settings, "status", status);
}

}  // namespace game
