/*
 * Keeps each setting as text in the store and passes it on to the audio, display and quality
 * systems. Setters write a bounded value, then apply what the getter reads back, so the engine and
 * the store agree. All reads go through stored, which also bounds texts that these setters did not
 * write.
 */
#include "game/state/game_settings.hpp"

#include <algorithm>
#include <charconv>

#include "platform/audio/audio_listener.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/display_settings.hpp"
#include "platform/render/quality_settings.hpp"

namespace game {

using platform::Prefs;

int GameSettings::stored(std::string_view key, int lowest, int highest, int otherwise) {
    const std::string text = Prefs::getString(key);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits an int: "7x" or an empty text gives the default.
    // A number out of range is clamped instead, so "12" for music reads as 10.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return otherwise;
    return std::clamp(value, lowest, highest);
}

// With nothing stored, both volumes are at full.
int GameSettings::music() { return stored(MusicKey, 0, VolumeSteps, VolumeSteps); }
int GameSettings::sound() { return stored(SoundKey, 0, VolumeSteps, VolumeSteps); }
bool GameSettings::fullscreen() { return stored(FullscreenKey, 0, 1, 0) == 1; }
int GameSettings::windowSize() {
    // The lower bound is -1, so that "no size chosen" survives the clamp.
    return stored(WindowSizeKey, -1, static_cast<int>(WindowSizes.size()) - 1, -1);
}
int GameSettings::quality() { return stored(QualityKey, QualityLow, QualityHigh, -1); }

void GameSettings::setMusic(int steps) {
    Prefs::setString(MusicKey, std::to_string(std::clamp(steps, 0, VolumeSteps)));
    // The cast comes before the division, or integer division would turn 7 steps into 0 rather
    // than 0.7.
    platform::AudioListener::setMusicVolume(static_cast<float>(music()) / VolumeSteps);
}

void GameSettings::setSound(int steps) {
    Prefs::setString(SoundKey, std::to_string(std::clamp(steps, 0, VolumeSteps)));
    platform::AudioListener::setVolume(static_cast<float>(sound()) / VolumeSteps);
}

void GameSettings::setFullscreen(bool on) {
    Prefs::setString(FullscreenKey, on ? "1" : "0");
    platform::DisplaySettings::setFullscreen(on);
}

void GameSettings::setWindowSize(int index) {
    const auto count = static_cast<int>(WindowSizes.size());
    // Wraps round, so stepping past either end works: with three sizes, 3 becomes 0 and -1 becomes
    // 2. The added count is needed because % keeps the sign of a negative index.
    Prefs::setString(WindowSizeKey, std::to_string(((index % count) + count) % count));
    const Size size = WindowSizes[static_cast<std::size_t>(windowSize())];
    platform::DisplaySettings::setWindowSize(size.width, size.height);
}

void GameSettings::setQuality(int level) {
    Prefs::setString(QualityKey, std::to_string(std::clamp(level, QualityLow, QualityHigh)));
    platform::QualitySettings::setQualityLevel(quality());
}

// Volumes and full screen are applied even when nothing is stored, as full volume and windowed.
// Window size and quality are skipped at -1, leaving what the engine already has.
void GameSettings::applyStored() {
    platform::AudioListener::setMusicVolume(static_cast<float>(music()) / VolumeSteps);
    platform::AudioListener::setVolume(static_cast<float>(sound()) / VolumeSteps);
    platform::DisplaySettings::setFullscreen(fullscreen());
    if (const int i = windowSize(); i >= 0)
        platform::DisplaySettings::setWindowSize(WindowSizes[static_cast<std::size_t>(i)].width,
                                                 WindowSizes[static_cast<std::size_t>(i)].height);
    if (const int level = quality(); level >= 0) platform::QualitySettings::setQualityLevel(level);
}

std::string GameSettings::windowSizeText(int index) {
    if (index < 0 || index >= static_cast<int>(WindowSizes.size())) return "as started";
    const Size s = WindowSizes[static_cast<std::size_t>(index)];
    return std::to_string(s.width) + " x " + std::to_string(s.height);
}

std::string GameSettings::qualityText(int level) {
    if (level == QualityLow) return "Low";
    if (level == QualityMedium) return "Medium";
    if (level == QualityHigh) return "High";
    // Any other level, such as -1 for none chosen, shows the name of the level the engine is using
    // now.
    return platform::QualitySettings::names()[static_cast<std::size_t>(
        platform::QualitySettings::getQualityLevel())];
}

}  // namespace game
