/*
 * Declares the component behind the selection screen: scene references, the choice in progress and
 * the handlers for picking a country, buying and starting. Shop tiles hold a reference back to it
 * and look into its pieces each frame, so a change of outfit reaches them without a call from
 * here.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/models/rooster_pieces.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Animator;
class Button;
class Material;
class Text;
}  // namespace platform

namespace game {

class AudioScript;
class Counter;
struct Accessory;
struct Country;

// The rooster selection screen: choose (or buy) a country's rooster, dress it from the
// accessory shop and start the fight.
class PlayerRoosterSelection : public platform::Component {
  public:
    static constexpr std::int32_t RoosterPrice = 500;

    platform::Ref<platform::Text> totalEarningTxt;
    platform::Ref<platform::Text> TexturePrice;
    // Says in the buy dialogue whose rooster the price is for.
    platform::Ref<platform::Text> BuyWhat;
    // Starts at 0, which no row of the country table uses (codes run from 1 to 15), so
    // CountryTable::byCode gives null for it. It is a separate variable from
    // StaticVariables::selectedRooster, which outlives the scene.
    std::int32_t selectedRooster = 0;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<platform::GameObject> shopbutton;
    platform::Ref<platform::GameObject> playbutton;
    platform::Ref<platform::GameObject> Player;
    // Shared and const: holding it keeps the material alive, but it cannot be altered through this
    // pointer.
    std::shared_ptr<const platform::Material> myMaterial;
    bool forwardcheck = true;
    bool backcheck = false;
    std::int32_t count = 0;
    platform::Ref<platform::GameObject> buydialogue;
    platform::Ref<platform::GameObject> insufffdialogue;
    platform::Ref<platform::GameObject> insufficientshopdialogue;
    platform::Ref<platform::GameObject> shopdialogue;
    // Public because ShopTile::update asks it for the pieces of an accessory to decide whether
    // that accessory is worn.
    RoosterPieces pieces;
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<AudioScript> mAudioScript;
    platform::Ref<Counter> _counter;
    platform::Ref<platform::Button> watchadd;
    std::vector<std::int32_t> TexturePricee;
    std::vector<platform::Ref<platform::GameObject>> FlagsAnims;

    PlayerRoosterSelection();
    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void chooseCountry(const Country& country);
    void buyAccessory(const Accessory& accessory);
    void BuyCoinsOkButton();
    void WatchAd();
    void InsuffOkButton();
    void Shop();
    void InsuffShopOk();
    void SelectPlayer();
    void HomeButton();

  private:
    void applyCountry(const Country& country);
    // Static, so it works from its arguments alone and cannot depend on the state of the screen.
    static void animateObject(const platform::Ref<platform::GameObject>& object, bool on);
};

}  // namespace game
