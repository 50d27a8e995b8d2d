/*
 * Carries a beaten player from empty health to either a revival or the GameOver scene. fixedUpdate
 * notices the defeat and schedules one outcome after OfferDelay: the offer, which freezes time, or
 * Fail. The offer's buttons then call WatchVideoAdd or SpendMoney, which revive the player, or
 * GiveUp, which ends in Fail. Each way out of the offer must set timeScale back to 1, or the game
 * stays frozen.
 */
#include "game/arena/ads.hpp"

#include <nlohmann/json.hpp>

#include "game/adverts/ad_manager.hpp"
#include "game/state/coin_balance.hpp"
#include "game/arena/fight_damage.hpp"
#include "game/state/opponent_key.hpp"
#include "game/adverts/rewarded_video_gate.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

namespace game {

Ads::Ads() {
    registerOperation("specialofferdialogue", [this] { specialofferdialogue(); });
    registerOperation("WatchVideoAdd", [this] { WatchVideoAdd(); });
    registerOperation("SpendMoney", [this] { SpendMoney(); });
    registerOperation("Fail", [this] { Fail(); });
    registerOperation("GiveUp", [this] { GiveUp(); });
}

void Ads::start() { m_Anim = getComponent<platform::Animator>(); }

void Ads::fixedUpdate() {
    if (FightDamage::health(gameObject()) > 0.0f) {
        // Health above zero rearms the check, so a revived player who is beaten again gets a new
        // outcome.
        beaten_ = false;
        return;
    }
    if (m_Anim) {
        m_Anim->setBool("Attack", false);
        m_Anim->setBool("Ground", false);
        m_Anim->setBool("Death", true);
    }
    gameObject().setTag("Untagged");
    // The pose and tag are set again on every step while health is empty, but the outcome is
    // scheduled only on the first; otherwise each step would queue another call.
    if (beaten_) return;
    beaten_ = true;
    // A video counts only once its button can be pressed: offered while the cool-down still
    // runs, to a player without the coins, the frozen offer would hold a beaten player who
    // does nothing for ever.
    const bool canRevive = RewardedVideoGate::open(world()) || CoinBalance::read() > RevivePrice;
    invoke(canRevive ? "specialofferdialogue" : "Fail", OfferDelay);
}

void Ads::specialofferdialogue() {
    world().time().timeScale = 0.0f;
    // The gate is asked again here because three seconds have passed since fixedUpdate chose the
    // offer, and a video may have become ready or unavailable.
    if (watchaddbutton)
        if (auto* button = watchaddbutton->getComponent<platform::Button>())
            button->setInteractable(RewardedVideoGate::open(world()));
    if (CoinBalance::read() < RevivePrice && spendmoneybutton) spendmoneybutton->setActive(false);
    if (specialoffer) specialoffer->setActive(true);
    if (gameplaybuttons) gameplaybuttons->setActive(false);
    cancelInvoke();
}

// Undoes the defeat: a bar at 0 goes to 0.5, and the tag and animator flags that fixedUpdate
// changed are put back.
void Ads::revive() {
    if (auto* bar = FightDamage::healthBar(gameObject()))
        bar->setFillAmount(bar->fillAmount() + 0.5f);
    if (auto* enemy = world().find("EnemyRooster"))
        if (auto* bar = FightDamage::healthBar(*enemy); bar && bar->fillAmount() < 0.1f)
            bar->setFillAmount(bar->fillAmount() + 0.03f);
    gameObject().setTag("Player");
    if (m_Anim) {
        m_Anim->setBool("Ground", true);
        m_Anim->setBool("Death", false);
    }
}

void Ads::WatchVideoAdd() {
    if (AdManager::instance) AdManager::instance->ShowRewardedAd();
    revive();
    if (specialoffer) specialoffer->setActive(false);
    if (gameplaybuttons) gameplaybuttons->setActive(true);
    world().time().timeScale = 1.0f;
}

void Ads::SpendMoney() {
    revive();
    if (specialoffer) specialoffer->setActive(false);
    CoinBalance::credit(-RevivePrice);
    if (gameplaybuttons) gameplaybuttons->setActive(true);
    world().time().timeScale = 1.0f;
}

void Ads::GiveUp() {
    if (specialoffer) specialoffer->setActive(false);
    // Time runs again before the scene changes, because Fail does not restore the scale itself;
    // its delayed call comes from unfrozen play.
    world().time().timeScale = 1.0f;
    Fail();
}

// The loss is recorded before GameOver is loaded, so the stored result and lostInArena are already
// set when that scene starts.
void Ads::Fail() {
    OpponentKey::withdrawChallenged();
    platform::Prefs::setInt(StoredKeys::TimesUp, StoredKeys::LevelLost);
    StaticVariables::lostInArena = true;
    world().sceneManager().loadScene("GameOver");
}

void Ads::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "gameplaybuttons", gameplaybuttons);
    reader.reference(settings, "watchaddbutton", watchaddbutton);
    reader.reference(settings, "specialoffer", specialoffer);
    reader.reference(settings, "spendmoneybutton", spendmoneybutton);
}

}  // namespace game
