/*
 * Runs the level-end screen from the stored result of the last level. start reads the result flags
 * and hands over to levelWon or levelLost, which fill in the texts and grow their panel; a win
 * also pays coins through the Counter and advances LevelCounter. From then on update refreshes the
 * balance and the video button, and the registered operations react to buttons and to the panel's
 * animation. Most scene references are tested before use, so a screen with some of them unset
 * still works through the remaining steps.
 */
#include "game/level_end/game_over_script.hpp"

#include <nlohmann/json.hpp>

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/state/coin_balance.hpp"
#include "game/level_end/counter.hpp"
#include "game/adverts/rewarded_video_gate.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/tween/tweener.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace game {

using platform::Debug;
using platform::Prefs;

// Makes the handlers callable by name. The names are plain strings that must match their callers
// exactly, including the lower-case first letter of threeStar. The lambdas capture this, so they
// are valid only as long as the component lives.
GameOverScript::GameOverScript() {
    registerOperation("Restart", [this] { Restart(); });
    registerOperation("Next", [this] { Next(); });
    registerOperation("HomeButton", [this] { HomeButton(); });
    registerOperation("WatchAd", [this] { WatchAd(); });
    registerOperation("PromoGameA", [this] { PromoGameA(); });
    registerOperation("PromoGameB", [this] { PromoGameB(); });
    registerOperation("PromoGameC", [this] { PromoGameC(); });
    // The success panel's animation starts the stars by name.
    registerOperation("OneStar", [this] { startRoutine(OneStar()); });
    registerOperation("TwoStar", [this] { startRoutine(TwoStar()); });
    registerOperation("threeStar", [this] { startRoutine(threeStar()); });
}

// The mapping follows no formula, so it is spelled out: level 4 gives entry 0, level 3 gives entry
// 8, and levels such as 12 or 14 give none. The result is an index only; the caller has to check
// it against the length of achievementstring.
std::optional<std::size_t> GameOverScript::achievementFor(std::int32_t level) {
    switch (level) {
        case 3:
            return 8;
        case 4:
            return 0;
        case 5:
            return 1;
        case 6:
            return 9;
        case 7:
            return 2;
        case 8:
            return 10;
        case 9:
            return 3;
        case 10:
            return 11;
        case 11:
            return 4;
        case 13:
            return 5;
        case 15:
            return 6;
        case 16:
            return 7;
        default:
            return std::nullopt;
    }
}

// The bet counts only from level 3 on: level 2 pays 1000 whatever the bet, level 5 with a bet of
// 2000 pays 2500. The sum is made in 64 bits because a bet close to the 32-bit limit would
// overflow when the bonus is added.
std::int64_t GameOverScript::rewardFor(std::int32_t level, std::int32_t bet) {
    if (level <= 2) return StoryReward;
    return static_cast<std::int64_t>(bet) + BetBonus;
}

std::string GameOverScript::wonHeading(std::int32_t level) {
    return "Level " + std::to_string(level) + " won!";
}

// Time is set back to normal speed before the result is shown, whatever scale the previous scene
// left. The audio script is looked up before the result is handled because levelLost plays a click
// through it.
void GameOverScript::start() {
    if (AdManager::instance) AdManager::instance->ShowInterstitial(false);
    world().time().timeScale = 1.0f;
    mAudioScript = AudioScript::onMainCamera(world());
    if (mAudioScript) mAudioScript->playMusic(AudioScript::PlayMusic);
    if (Prefs::getInt(StoredKeys::LevelSuccess) == StoredKeys::LevelWon) levelWon();
    if (Prefs::getInt(StoredKeys::TimesUp) == StoredKeys::LevelLost) levelLost();
}

void GameOverScript::levelWon() {
    // Taken before LevelCounter moves on, so that the achievement, the reward and the heading all
    // refer to the level just won.
    const std::int32_t level = StaticVariables::LevelCounter;
    if (auto entry = achievementFor(level)) {
        if (achievement) achievement->setActive(true);
        // The texts come from the scene file, so the list may be shorter than the table in
        // achievementFor expects; a missing entry is logged and the reward is still paid.
        if (*entry < achievementstring.size()) {
            if (Achievement) Achievement->setText(achievementstring[*entry]);
        } else {
            Debug::logError("GameOverScript: achievementstring has no entry " +
                            std::to_string(*entry) + " for level " + std::to_string(level));
        }
    }
    // Brought back into the 32-bit range that Count accepts. The same value is paid and displayed,
    // so the two cannot differ.
    const std::int32_t paid =
        CoinBalance::saturate(rewardFor(level, Prefs::getInt(StoredKeys::Bet)));
    // The counter credits the balance itself when its roll ends, so the direct credit belongs only
    // in the other branch; doing both would pay twice.
    if (_counter) {
        _counter->Count(paid);
    } else {
        Debug::logError("GameOverScript: no coin counter is set; the reward is stored at once");
        CoinBalance::credit(paid);
    }
    if (heading) heading->setText(wonHeading(level));
    if (reward) reward->setText("Reward " + CoinBalance::display(paid));
    // Stops at the last level: winning 17 moves on to 18, winning 18 stays at 18.
    if (level <= LastLevel - 1) StaticVariables::LevelCounter = level + 1;
    if (LevelSuccess) grow(*LevelSuccess);
    Prefs::setInt(StoredKeys::UnlockedLevels, Prefs::getInt(StoredKeys::UnlockedLevels) + 1);
    Debug::log("staticvariables in GameOver is " + std::to_string(StaticVariables::LevelCounter));
    Debug::log("Unlockedlevels in GameOver is " +
               std::to_string(Prefs::getInt(StoredKeys::UnlockedLevels)));
}

void GameOverScript::levelLost() {
    clickSound();
    // The same panel serves both kinds of defeat; lostInArena only picks the heading.
    if (heading) heading->setText(StaticVariables::lostInArena ? FightLostHeading : TimeIsUpHeading);
    if (LevelFail) grow(*LevelFail);
}

// Scales from whatever size the panel has now up to full size, so a panel has to be stored smaller
// in the scene for the growth to be seen.
void GameOverScript::grow(platform::GameObject& panel) {
    world().service<platform::Tweener>().scaleTo(panel, platform::Vector3::one(), PanelGrowSeconds);
}

void GameOverScript::update() {
    // This is the stored balance, which does not follow the counter's roll: a reward appears here
    // in one step once the count has settled.
    if (Earning) Earning->setText(CoinBalance::display(CoinBalance::read()));
    // Asked again on every frame, so the button follows the gate as it opens and closes while the
    // screen is up.
    if (watchad) watchad->setInteractable(RewardedVideoGate::open(world()));
}

void GameOverScript::clickSound() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void GameOverScript::Restart() {
    clickSound();
    if (loading) loading->setActive(true);
    world().sceneManager().loadScene("Gameplay");
}

// No level is chosen here, because levelWon has already advanced LevelCounter.
void GameOverScript::Next() {
    clickSound();
    if (loading) loading->setActive(true);
    world().sceneManager().loadScene("Gameplay");
}

void GameOverScript::HomeButton() {
    if (loading) loading->setActive(true);
    world().sceneManager().loadScene("Main");
}

void GameOverScript::WatchAd() {
    clickSound();
    if (AdManager::instance)
        AdManager::instance->ShowRewardedAd();
    else
        Debug::logError("GameOverScript: there is no ad manager to show a rewarded video");
}

void GameOverScript::openPromo(const std::string& url) {
    clickSound();
    platform::Application::openURL(url);
}

void GameOverScript::PromoGameA() { openPromo(promoGameAUrl); }
void GameOverScript::PromoGameB() { openPromo(promoGameBUrl); }
void GameOverScript::PromoGameC() { openPromo(promoGameCUrl); }

// The reference is taken by value, so the suspended routine keeps its own copy. It is tested after
// the wait, when it is about to be used.
platform::Routine GameOverScript::showAfter(float seconds,
                                            platform::Ref<platform::GameObject> star) {
    co_await platform::WaitForSeconds{seconds};
    if (star) star->setActive(true);
}

// Each delay runs from the moment its own routine starts; started together, the three stars appear
// one second apart.
platform::Routine GameOverScript::OneStar() { return showAfter(1.0f, starone); }
platform::Routine GameOverScript::TwoStar() { return showAfter(2.0f, startwo); }
platform::Routine GameOverScript::threeStar() { return showAfter(3.0f, starthree); }

void GameOverScript::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "_counter", _counter);
    reader.reference(settings, "LevelFail", LevelFail);
    reader.reference(settings, "achievement", achievement);
    reader.reference(settings, "LevelSuccess", LevelSuccess);
    reader.reference(settings, "starone", starone);
    reader.reference(settings, "startwo", startwo);
    reader.reference(settings, "starthree", starthree);
    reader.reference(settings, "loading", loading);
    reader.reference(settings, "Earning", Earning);
    reader.reference(settings, "Achievement", Achievement);
    reader.read(settings, "achievementstring", achievementstring);
    reader.reference(settings, "watchad", watchad);
    reader.reference(settings, "heading", heading);
    reader.reference(settings, "reward", reward);
    reader.read(settings, "promoGameAUrl", promoGameAUrl);
    reader.read(settings, "promoGameBUrl", promoGameBUrl);
    reader.read(settings, "promoGameCUrl", promoGameCUrl);
}

}  // namespace game
