#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class AudioClip;
class AudioSource;
class World;
}  // namespace platform

namespace game {

// Music and sound effects of a scene, kept on its "Main Camera" object: one sound source per
// clip, made at creation.
class AudioScript : public platform::Component {
  public:
    static constexpr std::int32_t PlayMusic = -1;
    static constexpr std::int32_t StopMusic = -2;

    std::shared_ptr<const platform::AudioClip> bgMusic;
    std::shared_ptr<const platform::AudioClip> buttonClick;
    std::shared_ptr<const platform::AudioClip> horn;
    std::shared_ptr<const platform::AudioClip> Roostercrow;

    platform::Ref<platform::AudioSource> bgMusicAudioSource;
    platform::Ref<platform::AudioSource> buttonClickSource;
    platform::Ref<platform::AudioSource> HornClickSource;
    platform::Ref<platform::AudioSource> RoostercrowClickSource;

    AudioScript();

    void awake() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    platform::AudioSource& getAudioSource(std::shared_ptr<const platform::AudioClip> clip,
                                          bool loop, bool playAwake, float vol);

    // -1 plays the music from its start when sounds are on; -2 stops it when they are off.
    void playMusic(std::int32_t animation);
    void playButtonClickSound();
    void playHornClickSound();  // loops until stopped
    void pStopHornClickSound();
    void RoosterCrowOnWin();

    // The audio script every screen uses: the one on the object named "Main Camera".
    static AudioScript* onMainCamera(const platform::World& world);
};

}  // namespace game
