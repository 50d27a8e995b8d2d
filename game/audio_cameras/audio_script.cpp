#include "game/audio_cameras/audio_script.hpp"

#include <nlohmann/json.hpp>

#include "game/state/game_settings.hpp"
#include "game/state/static_variables.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button_sound.hpp"

namespace game {

using platform::AudioSource;

AudioScript::AudioScript() {
    // Animation events and buttons pass the music code.
    registerOperation("playMusic", [this](const nlohmann::json& code) {
        if (code.is_number_integer()) playMusic(code.get<std::int32_t>());
    });
    registerOperation("playButtonClickSound", [this] { playButtonClickSound(); });
    registerOperation("playHornClickSound", [this] { playHornClickSound(); });
    registerOperation("pStopHornClickSound", [this] { pStopHornClickSound(); });
    registerOperation("RoosterCrowOnWin", [this] { RoosterCrowOnWin(); });
}

void AudioScript::awake() {
    // Every scene keeps one: the player's volumes, screen and quality hold from its start.
    GameSettings::applyStored();
    bgMusicAudioSource = &getAudioSource(bgMusic, true, true, 0.5f);
    bgMusicAudioSource->setMusic(true);
    buttonClickSource = &getAudioSource(buttonClick, false, false, 1.0f);
    HornClickSource = &getAudioSource(horn, false, false, 1.0f);
    RoostercrowClickSource = &getAudioSource(Roostercrow, false, false, 1.0f);
    // Every button of the scene clicks when pressed, also those whose operation says nothing
    // of a click.
    world().service<platform::ButtonSound>().set(*this, [this] { playButtonClickSound(); });
}

void AudioScript::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    using platform::AudioClip;
    if (settings.contains("bgMusic")) bgMusic = AudioClip::read(settings, "bgMusic", reader);
    if (settings.contains("buttonClick"))
        buttonClick = AudioClip::read(settings, "buttonClick", reader);
    if (settings.contains("horn")) horn = AudioClip::read(settings, "horn", reader);
    if (settings.contains("Roostercrow"))
        Roostercrow = AudioClip::read(settings, "Roostercrow", reader);
}

AudioSource& AudioScript::getAudioSource(std::shared_ptr<const platform::AudioClip> clip, bool loop,
                                         bool playAwake, float vol) {
    auto& source = addComponent<AudioSource>();
    source.setClip(std::move(clip));
    source.setLoop(loop);
    source.setPlayOnAwake(playAwake);
    source.setVolume(vol);
    return source;
}

void AudioScript::playMusic(std::int32_t animation) {
    if (!bgMusicAudioSource) return;
    if (animation == PlayMusic && StaticVariables::soundsEnabled) bgMusicAudioSource->play();
    if (animation == StopMusic && !StaticVariables::soundsEnabled) bgMusicAudioSource->stop();
}

void AudioScript::playButtonClickSound() {
    if (!buttonClickSource || !StaticVariables::soundsEnabled) return;
    // One press is one click: the button, and each operation it runs that clicks, ask for it
    // at the same instant, and a click just started is not started again.
    if (buttonClickSource->isPlaying() && buttonClickSource->playbackTime() == 0.0f) return;
    buttonClickSource->play();
}

void AudioScript::playHornClickSound() {
    if (!HornClickSource) return;
    HornClickSource->play();
    HornClickSource->setLoop(true);
}

void AudioScript::pStopHornClickSound() {
    if (HornClickSource) HornClickSource->stop();
}

void AudioScript::RoosterCrowOnWin() {
    if (RoostercrowClickSource) RoostercrowClickSource->play();
}

AudioScript* AudioScript::onMainCamera(const platform::World& world) {
    platform::GameObject* camera = world.find("Main Camera");
    return camera ? camera->getComponent<AudioScript>() : nullptr;
}

}  // namespace game
