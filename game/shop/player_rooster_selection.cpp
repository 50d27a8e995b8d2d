/*
 * Runs the screen where the player picks a country's rooster and buys accessories. The constructor
 * ties button names to handlers; the handlers compare the coin balance with a price, look up
 * ownership in the preferences, and open dialogues or dress the rooster.
 * StaticVariables::soldierscount holds the step of a visual guide that the handlers advance and
 * update() shows: 0 for the flags, 1 for the shop button, 2 for the play button. SelectPlayer and
 * HomeButton leave the screen.
 */
#include "game/shop/player_rooster_selection.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "game/shop/accessory_table.hpp"
#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/state/coin_balance.hpp"
#include "game/level_end/counter.hpp"
#include "game/state/country_table.hpp"
#include "game/adverts/rewarded_video_gate.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace game {

using platform::Debug;
using platform::Prefs;

PlayerRoosterSelection::PlayerRoosterSelection() {
    // The lambdas keep a reference to the table row, not a copy, so rows must outlive this
    // component; the accessory rows do, being in a function's static table. A new row gets its
    // handler without a change here.
    for (const Country& c : CountryTable::rows())
        registerOperation(std::string(c.button), [this, &c] { chooseCountry(c); });
    for (const Accessory& a : AccessoryTable::rows())
        registerOperation(std::string(a.key), [this, &a] { buyAccessory(a); });
    registerOperation("BuyCoinsOkButton", [this] { BuyCoinsOkButton(); });
    registerOperation("WatchAd", [this] { WatchAd(); });
    registerOperation("InsuffOkButton", [this] { InsuffOkButton(); });
    registerOperation("Shop", [this] { Shop(); });
    registerOperation("InsuffShopOk", [this] { InsuffShopOk(); });
    registerOperation("SelectPlayer", [this] { SelectPlayer(); });
    registerOperation("HomeButton", [this] { HomeButton(); });
}

void PlayerRoosterSelection::start() {
    // Puts the guide back to its first step, since the value is static and may be left from an
    // earlier visit.
    StaticVariables::soldierscount = 0;
    Debug::log("staticvariables in RoosterSelection is " +
               std::to_string(StaticVariables::LevelCounter));
    Debug::log("Unlockedlevels in RoosterSelection is " +
               std::to_string(Prefs::getInt(StoredKeys::UnlockedLevels)));
    Debug::log(std::to_string(StaticVariables::selectedRooster));
    forwardcheck = true;
    backcheck = false;
    // Searches the player object just when the scene settings gave no animator.
    if (Player && !m_Animator) m_Animator = Player->getComponent<platform::Animator>();
    mAudioScript = AudioScript::onMainCamera(world());
    if (mAudioScript) mAudioScript->playMusic(AudioScript::PlayMusic);
}

// A missing object or one without an Animator is passed over, so the guide works with partly
// filled scenes.
void PlayerRoosterSelection::animateObject(const platform::Ref<platform::GameObject>& object,
                                           bool on) {
    if (!object) return;
    if (auto* animator = object->getComponent<platform::Animator>()) animator->setEnabled(on);
}

void PlayerRoosterSelection::update() {
    // The balance is read afresh on each update, so a purchase shows without the handlers touching
    // this text.
    if (totalEarningTxt) totalEarningTxt->setText(CoinBalance::display(CoinBalance::read()));
    if (m_Animator) {
        const auto state = m_Animator->getCurrentAnimatorStateInfo(0);
        // chooseCountry raises RandomAnims to ask for a move; once layer 0 is in one of these
        // states the request is taken back.
        for (auto name : {"jump", "walk", "run", "crowing", "eat", "startfly"})
            if (state.isName(name)) {
                m_Animator->setBool("RandomAnims", false);
                break;
            }
    }
    // Asked again on each update, so the video button follows the gate as it opens and closes.
    if (watchadd) watchadd->setInteractable(RewardedVideoGate::open(world()));
    // One step is animated at a time and the others are switched off; with guide 1 the shop button
    // moves while the flags and the play button rest.
    const std::int32_t guide = StaticVariables::soldierscount;
    for (const auto& flag : FlagsAnims) animateObject(flag, guide == 0);
    animateObject(shopbutton, guide == 1);
    animateObject(playbutton, guide == 2);
}

// myMaterial becomes null when the country's material does not load, while the rooster's code is
// stored either way.
void PlayerRoosterSelection::applyCountry(const Country& country) {
    StaticVariables::selectedRooster = country.code;
    myMaterial = RoosterPieces::paint(Player.get(), country);
}

void PlayerRoosterSelection::chooseCountry(const Country& country) {
    if (mAudioScript) mAudioScript->RoosterCrowOnWin();
    const bool owned = Prefs::getInt(country.ownershipKey) == 1;
    // Owning the rooster comes before the price: an owner with no coins still gets it, and only a
    // player without both sees the refusal. A balance equal to RoosterPrice is enough to go on to
    // the purchase.
    if (CoinBalance::read() < RoosterPrice || owned) {
        if (owned) {
            StaticVariables::soldierscount = 1;
            applyCountry(country);
        } else if (insufffdialogue) {
            insufffdialogue->setActive(true);
        }
    } else {
        StaticVariables::soldierscount = 1;
        if (buydialogue) buydialogue->setActive(true);
        if (BuyWhat) BuyWhat->setText("Buy " + std::string(country.name) + "'s rooster for");
        applyCountry(country);
        const int pick = platform::Random::range(0, 3);
        // The size check guards against a TexturePricee list shorter than the pick; the label then
        // keeps its old text.
        if (TexturePrice && static_cast<std::size_t>(pick) < TexturePricee.size())
            TexturePrice->setText(std::to_string(TexturePricee[static_cast<std::size_t>(pick)]));
        // Owned from here on: the dialogue's OK charges, its video button does not.
        Prefs::setInt(country.ownershipKey, 1);
    }
    // The rooster reacts to each press, even a refused one: the number chosen here goes to the
    // animator along with the trigger.
    const int show = platform::Random::range(1, 6);
    Debug::log(std::to_string(show));
    if (m_Animator) {
        m_Animator->setTrigger("Anim");
        m_Animator->setBool("RandomAnims", true);
        m_Animator->setInteger("RandomAnimsInt", show);
    }
}

// An owned accessory is put on again at no charge. Otherwise the balance must reach the price: 500
// coins buy the Cap, 499 open the refusal dialogue.
void PlayerRoosterSelection::buyAccessory(const Accessory& accessory) {
    const bool owned = Prefs::getInt(accessory.key) == 1;
    if (CoinBalance::read() < accessory.price || owned) {
        if (owned)
            pieces.wear(accessory);
        else if (insufficientshopdialogue)
            insufficientshopdialogue->setActive(true);
    } else {
        pieces.wear(accessory);
        if (_counter) _counter->CountNegative(accessory.price);
        Prefs::setInt(accessory.key, 1);
    }
    // The shop closes whatever the outcome, so a refusal dialogue is not left sharing the screen
    // with it.
    if (shopdialogue) shopdialogue->setActive(false);
}

void PlayerRoosterSelection::BuyCoinsOkButton() {
    if (_counter) _counter->CountNegative(RoosterPrice);
    if (buydialogue) buydialogue->setActive(false);
}

void PlayerRoosterSelection::WatchAd() {
    // The dialogue is closed first, and closes even when there is no AdManager to show a video.
    if (buydialogue) buydialogue->setActive(false);
    if (AdManager::instance) AdManager::instance->ShowRewardedAd();
}

void PlayerRoosterSelection::InsuffOkButton() {
    if (insufffdialogue) insufffdialogue->setActive(false);
}

void PlayerRoosterSelection::Shop() {
    // Opening the shop moves the guide on to the play button, and so does closing it, as the same
    // button toggles the panel.
    StaticVariables::soldierscount = 2;
    if (shopdialogue) shopdialogue->setActive(!shopdialogue->activeSelf());
}

void PlayerRoosterSelection::InsuffShopOk() {
    if (insufficientshopdialogue) insufficientshopdialogue->setActive(false);
}

void PlayerRoosterSelection::SelectPlayer() {
    count += 1;
    backcheck = true;
    if (AdManager::instance) AdManager::instance->ShowInterstitial(false);
    // The loading panel goes up before the scene change is requested, so the player sees it while
    // the fight is prepared.
    if (loading) loading->setActive(true);
    Prefs::setInt(StoredKeys::PlayerRooster, selectedRooster);
    world().sceneManager().loadScene("Gameplayfighting");
}

void PlayerRoosterSelection::HomeButton() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
    world().sceneManager().loadSceneAsync("Main");
}

void PlayerRoosterSelection::deserialize(const nlohmann::json& settings,
                                         platform::SceneReader& reader) {
    reader.reference(settings, "totalEarningTxt", totalEarningTxt);
    reader.reference(settings, "TexturePrice", TexturePrice);
    reader.reference(settings, "BuyWhat", BuyWhat);
    reader.read(settings, "selectedRooster", selectedRooster);
    reader.reference(settings, "loading", loading);
    reader.reference(settings, "shopbutton", shopbutton);
    reader.reference(settings, "playbutton", playbutton);
    reader.reference(settings, "Player", Player);
    reader.reference(settings, "buydialogue", buydialogue);
    reader.reference(settings, "insufffdialogue", insufffdialogue);
    reader.reference(settings, "insufficientshopdialogue", insufficientshopdialogue);
    reader.reference(settings, "shopdialogue", shopdialogue);
    // The pieces read their references from this same settings object, so the twelve piece names
    // sit beside the keys here and must not clash with them.
    pieces.read(settings, reader);
    // May be left out of the scene, as start() then looks for an Animator on Player.
    reader.reference(settings, "m_Animator", m_Animator);
    reader.reference(settings, "_counter", _counter);
    reader.reference(settings, "watchadd", watchadd);
    reader.read(settings, "TexturePricee", TexturePricee);
    reader.references(settings, "FlagsAnims", FlagsAnims);
}

}  // namespace game
