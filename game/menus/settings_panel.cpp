/*
 * Lets the player change the settings kept by GameSettings and shows their present values. A
 * button press runs a registered operation, which reads the current value, passes a new one to the
 * setter and plays a click. The panel keeps no copy of any value: update reads them back from
 * GameSettings, so the readouts also follow changes made elsewhere.
 */
#include "game/menus/settings_panel.hpp"

#include <string>

#include "game/audio_cameras/audio_script.hpp"
#include "game/state/game_settings.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/ui/text.hpp"

namespace game {

namespace {

std::string volumeText(int steps) {
    // Multiplies before dividing because these are whole numbers: dividing first would give 0 for
    // anything below full volume. Steps equal to VolumeSteps give 100%, and 0 reads "Off" rather
    // than "0%".
    return steps == 0 ? "Off" : std::to_string(steps * 100 / GameSettings::VolumeSteps) + "%";
}

}  // namespace

SettingsPanel::SettingsPanel() {
    registerOperation("Open", [this] { Open(); });
    registerOperation("Close", [this] { Close(); });
    registerOperation("MusicDown", [this] { MusicDown(); });
    registerOperation("MusicUp", [this] { MusicUp(); });
    registerOperation("SoundDown", [this] { SoundDown(); });
    registerOperation("SoundUp", [this] { SoundUp(); });
    registerOperation("ToggleFullscreen", [this] { ToggleFullscreen(); });
    registerOperation("NextWindowSize", [this] { NextWindowSize(); });
    registerOperation("QualityLow", [this] { QualityLow(); });
    registerOperation("QualityMedium", [this] { QualityMedium(); });
    registerOperation("QualityHigh", [this] { QualityHigh(); });
}

// The script is looked up once here; until then, or if the main camera has none, click makes no
// sound.
void SettingsPanel::start() { audio_ = AudioScript::onMainCamera(world()); }

void SettingsPanel::click() {
    if (audio_) audio_->playButtonClickSound();
}

void SettingsPanel::update() {
    // Skips the readouts while the panel or one of its parents is hidden. With no panel set, they
    // are refreshed on every update.
    if (panel && !panel->activeInHierarchy()) return;
    if (musicText) musicText->setText(volumeText(GameSettings::music()));
    if (soundText) soundText->setText(volumeText(GameSettings::sound()));
    if (fullscreenText)
        fullscreenText->setText(GameSettings::fullscreen() ? "Full screen: on" : "Full screen: off");
    if (sizeText) sizeText->setText("Window: " + GameSettings::windowSizeText(GameSettings::windowSize()));
    if (qualityText) qualityText->setText("Quality: " + GameSettings::qualityText(GameSettings::quality()));
}

void SettingsPanel::Open() {
    // This component must sit outside the panel object if hiding the panel is not to switch off
    // the component too.
    click();
    if (panel) panel->setActive(true);
}

void SettingsPanel::Close() {
    click();
    if (panel) panel->setActive(false);
}

void SettingsPanel::MusicDown() {
    // Moves one step from the stored value. No limit is applied here or in the three methods
    // below, so the range is a matter for GameSettings.
    GameSettings::setMusic(GameSettings::music() - 1);
    click();
}
void SettingsPanel::MusicUp() {
    GameSettings::setMusic(GameSettings::music() + 1);
    click();
}
void SettingsPanel::SoundDown() {
    // The volume is set before the click, so the click comes after the change and lets the player
    // hear the new level.
    GameSettings::setSound(GameSettings::sound() - 1);
    click();
}
void SettingsPanel::SoundUp() {
    GameSettings::setSound(GameSettings::sound() + 1);
    click();
}
void SettingsPanel::ToggleFullscreen() {
    click();
    GameSettings::setFullscreen(!GameSettings::fullscreen());
}
void SettingsPanel::NextWindowSize() {
    click();
    // Asks for the index after the current one; this method does not know how many sizes there
    // are, so a new size needs no change here.
    GameSettings::setWindowSize(GameSettings::windowSize() + 1);
}
void SettingsPanel::QualityLow() {
    click();
    GameSettings::setQuality(GameSettings::QualityLow);
}
void SettingsPanel::QualityMedium() {
    click();
    GameSettings::setQuality(GameSettings::QualityMedium);
}
void SettingsPanel::QualityHigh() {
    click();
    GameSettings::setQuality(GameSettings::QualityHigh);
}

void SettingsPanel::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "panel", panel);
    reader.reference(settings, "musicText", musicText);
    reader.reference(settings, "soundText", soundText);
    reader.reference(settings, "fullscreenText", fullscreenText);
    reader.reference(settings, "sizeText", sizeText);
    reader.reference(settings, "qualityText", qualityText);
}

}  // namespace game
