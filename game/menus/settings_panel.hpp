#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Text;
}

namespace game {

class AudioScript;

// The settings panel of the main menu, the city and the arena: music and sound volumes,
// full screen, the window's size and the quality, each stored and applied when pressed
// (GameSettings), with readouts of the values.
class SettingsPanel : public platform::Component {
  public:
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::Text> musicText, soundText, fullscreenText, sizeText, qualityText;

    SettingsPanel();
    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void Open();
    void Close();
    void MusicDown();
    void MusicUp();
    void SoundDown();
    void SoundUp();
    void ToggleFullscreen();
    void NextWindowSize();
    void QualityLow();
    void QualityMedium();
    void QualityHigh();

  private:
    void click();
    platform::Ref<AudioScript> audio_;
};

}  // namespace game
