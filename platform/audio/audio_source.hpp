#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/core/component.hpp"

namespace platform {

class AudioClip;

// What a source did, in order (headless, this is what it "played").
struct AudioEvent {
    enum class Kind { Play, Stop, Pause, UnPause, OneShot, Loop, End };
    Kind kind;
    std::string clip;  // empty when the source had no clip
    double time;       // real time since start-up
    float volume;
};

// A sound source on an object. Playback runs on real time, so music goes on while the game
// is paused. The source keeps its playback position and a list of what it did; it is heard
// only where an AudioMixer follows it (the window front end's sound output).
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    float volume() const { return volume_; }
    // Music is heard at the listener's music volume, everything else at its sound volume.
    bool music() const { return music_; }
    void setMusic(bool on) { music_ = on; }
    void setVolume(float v);  // kept within 0 to 1
    bool mute() const { return mute_; }
    void setMute(bool on) { mute_ = on; }

    // From the start of the clip, also when it is already playing.
    void play();
    void stop();
    void pause();
    void unPause();
    // Plays a clip over whatever plays now, at volume() times volumeScale.
    void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);

    bool isPlaying() const { return playing_; }
    float playbackTime() const { return static_cast<float>(position_); }
    // Playing, and heard: not muted, with volume, and an enabled listener in the scene.
    bool isAudible() const;

    // The most recent events, oldest first (at most historyLimit()).
    const std::deque<AudioEvent>& history() const { return history_; }
    int count(AudioEvent::Kind kind) const;
    void clearHistory() { history_.clear(); }
    static constexpr std::size_t historyLimit() { return 1000; }
    // Events recorded since the source was made. Never cleared or trimmed like the history,
    // so a reader that saw n of them finds the newer ones at the end of the history.
    std::uint64_t eventCount() const { return eventCount_; }

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    void record(AudioEvent::Kind kind, const std::shared_ptr<const AudioClip>& clip, float volume);

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1.0f;
    bool music_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool playedOnAwake_ = false;
    double position_ = 0.0;
    std::deque<AudioEvent> history_;
    std::uint64_t eventCount_ = 0;
};

}  // namespace platform
