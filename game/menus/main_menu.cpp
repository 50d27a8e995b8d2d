/*
 * Runs the main menu's buttons, which reach its methods by the operation names registered in the
 * constructor. start makes sure at least one level is unlocked and copies that count to
 * StaticVariables::LevelCounter. From there PlayButton opens a dialogue whose yes branch wipes the
 * progress and whose no branch closes it, while LoadGame keeps the progress; both ways into the
 * game load PlayNextScene. Sound is switched through the camera's audio listener.
 */
#include "game/menus/main_menu.hpp"

#include <nlohmann/json.hpp>

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"

namespace game {

using platform::Prefs;

MainMenu::MainMenu() {
    registerOperation("PlayButton", [this] { PlayButton(); });
    registerOperation("PlayNoButton", [this] { PlayNoButton(); });
    // The scene name a binding passes is not used: the scene comes from PlayNextScene.
    registerOperation("PlayYesButton", [this](const nlohmann::json&) { PlayYesButton(); });
    registerOperation("LoadGame", [this](const nlohmann::json&) { LoadGame(); });
    registerOperation("MusicOn", [this] { MusicOn(); });
    registerOperation("MusicOff", [this] { MusicOff(); });
    registerOperation("SponsorApps", [this] { SponsorApps(); });
    registerOperation("facebook", [this] { facebook(); });
}

void MainMenu::clickSound() {
    // Without an AudioScript on the main camera, or before start has looked it up, a press is
    // simply silent.
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void MainMenu::start() {
    if (Prefs::getInt(StoredKeys::UnlockedLevels) == 0)
        Prefs::setInt(StoredKeys::UnlockedLevels, 1);
    // The counter starts at the highest unlocked level: with 3 levels unlocked, LoadGame leaves
    // the menu with LevelCounter at 3.
    StaticVariables::LevelCounter = Prefs::getInt(StoredKeys::UnlockedLevels);
    platform::Debug::log(std::to_string(StaticVariables::LevelCounter));
    platform::Debug::log("aaaaaaa" + std::to_string(Prefs::getInt(StoredKeys::UnlockedLevels)));
    mAudioScript = AudioScript::onMainCamera(world());
    if (mAudioScript) mAudioScript->playMusic(AudioScript::PlayMusic);
}

void MainMenu::PlayButton() {
    clickSound();
    if (NewGameDialogue) NewGameDialogue->setActive(true);
}

void MainMenu::PlayNoButton() {
    clickSound();
    if (NewGameDialogue) NewGameDialogue->setActive(false);
}

void MainMenu::PlayYesButton() {
    clickSound();
    if (AdManager::instance) {
        AdManager::instance->ShowInterstitial(false);
        AdManager::instance->ShowBanner();
    }
    // The order matters: deleteAll empties the whole store, UnlockedLevels included, and reset
    // puts back the statics, so the starting values of 1 must be written after both.
    Prefs::deleteAll();
    StaticVariables::reset();
    Prefs::setInt(StoredKeys::UnlockedLevels, 1);
    StaticVariables::LevelCounter = 1;
    platform::Debug::log("afterreset" + std::to_string(Prefs::getInt(StoredKeys::UnlockedLevels)));
    // The loading image goes up before the load is requested, to cover the menu while the scene
    // loads in the background.
    if (LoadingImg) LoadingImg->setActive(true);
    world().sceneManager().loadSceneAsync(PlayNextScene);
}

// Continues with the stored progress: unlike PlayYesButton it touches neither Prefs nor
// StaticVariables.
void MainMenu::LoadGame() {
    if (AdManager::instance) {
        AdManager::instance->ShowBanner();
        AdManager::instance->ShowInterstitial(false);
    }
    clickSound();
    if (LoadingImg) LoadingImg->setActive(true);
    world().sceneManager().loadSceneAsync(PlayNextScene);
}

// Does nothing without a camera or without a listener on it, though the callers still swap their
// buttons.
void MainMenu::setListener(bool on) {
    if (!camera) return;
    if (auto* listener = camera->getComponent<platform::AudioListener>()) listener->setEnabled(on);
}

// Disables the listener and shows MusicOffButton in place of MusicOnButton; MusicOff does the
// reverse. The choice is held only in the scene's objects and is not written to Prefs here.
void MainMenu::MusicOn() {
    clickSound();
    if (MusicOffButton) MusicOffButton->setActive(true);
    if (MusicOnButton) MusicOnButton->setActive(false);
    setListener(false);
}

void MainMenu::MusicOff() {
    clickSound();
    setListener(true);
    if (MusicOffButton) MusicOffButton->setActive(false);
    if (MusicOnButton) MusicOnButton->setActive(true);
}

void MainMenu::SponsorApps() {
    clickSound();
    // An empty address means the link is not set up, and the button then only clicks.
    if (!developerPageUrl.empty()) platform::Application::openURL(developerPageUrl);
}

void MainMenu::facebook() {
    clickSound();
    if (!privacyPolicyUrl.empty()) platform::Application::openURL(privacyPolicyUrl);
}

void MainMenu::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "PlayNextScene", PlayNextScene);
    reader.reference(settings, "MusicOnButton", MusicOnButton);
    reader.reference(settings, "MusicOffButton", MusicOffButton);
    reader.reference(settings, "LoadingImg", LoadingImg);
    reader.reference(settings, "camera", camera);
    reader.reference(settings, "NewGameDialogue", NewGameDialogue);
    reader.read(settings, "developerPageUrl", developerPageUrl);
    reader.read(settings, "privacyPolicyUrl", privacyPolicyUrl);
}

}  // namespace game
