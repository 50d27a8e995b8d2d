/*
 * Declares the main menu component, whose public references are filled from scene settings by
 * deserialize, apart from mAudioScript, which start looks up. The references may be empty, and the
 * methods check them before use.
 */
#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

class AudioScript;

// The main menu: new game, continue, the music toggle and the maker's links.
class MainMenu : public platform::Component {
  public:
    // Both a new game and a continued one load this scene; the value here holds unless the
    // settings name another.
    std::string PlayNextScene = "LevelSelection";
    platform::Ref<platform::GameObject> MusicOnButton;
    platform::Ref<platform::GameObject> MusicOffButton;
    platform::Ref<platform::GameObject> LoadingImg;
    platform::Ref<platform::GameObject> camera;
    platform::Ref<AudioScript> mAudioScript;
    platform::Ref<platform::GameObject> NewGameDialogue;
    std::string developerPageUrl;
    std::string privacyPolicyUrl;

    MainMenu();
    void start() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void PlayButton();
    void PlayNoButton();
    void PlayYesButton();
    void LoadGame();
    void MusicOn();
    void MusicOff();
    void SponsorApps();
    void facebook();

  private:
    void clickSound();
    void setListener(bool on);
};

}  // namespace game
