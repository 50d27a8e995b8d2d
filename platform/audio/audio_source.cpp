/*
 * Keeps a source's playback as a state (playing, paused or stopped) and a position that update()
 * advances by unscaled time. No sound is made here: each change of state, one-shot, loop and end
 * goes through record() into a bounded history that a reader can follow by the event count. Calls
 * that change nothing, such as stopping an idle source, record nothing.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace platform {

void AudioSource::setVolume(float v) { volume_ = Mathf::clamp01(v); }

void AudioSource::record(AudioEvent::Kind kind, const std::shared_ptr<const AudioClip>& clip,
                         float volume) {
    history_.push_back(
        {kind, clip ? clip->name() : std::string(), time().realtimeSinceStartup, volume});
    // The count goes on rising while the history is trimmed, so the difference between two counts
    // tells a reader how many events are new.
    ++eventCount_;
    while (history_.size() > historyLimit()) history_.pop_front();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Debug::logWarning("Can not play a disabled audio source");
        return;
    }
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    record(AudioEvent::Kind::Play, clip_, volume_);
}

void AudioSource::stop() {
    // A paused source can be stopped too, which discards its kept position.
    if (!playing_ && !paused_) return;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    record(AudioEvent::Kind::Stop, clip_, volume_);
}

void AudioSource::pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    record(AudioEvent::Kind::Pause, clip_, volume_);
}

void AudioSource::unPause() {
    if (!paused_) return;
    playing_ = true;
    paused_ = false;
    record(AudioEvent::Kind::UnPause, clip_, volume_);
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::logError("PlayOneShot was called with a null audio clip on \"" +
                        gameObject().name() + "\"");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::logWarning("Can not play a disabled audio source");
        return;
    }
    // The volume is fixed here: a source at 0.5 with a scale of 0.8 records 0.4. Playing state and
    // position stay untouched, so one-shots do not show in isPlaying().
    record(AudioEvent::Kind::OneShot, clip, volume_ * std::max(0.0f, volumeScale));
}

bool AudioSource::isAudible() const {
    if (!playing_ || mute_ || volume_ <= 0.0f || AudioListener::volumeFor(music_) <= 0.0f) return false;
    return AudioListener::active(world()) != nullptr;
}

int AudioSource::count(AudioEvent::Kind kind) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(),
                                          [kind](const AudioEvent& e) { return e.kind == kind; }));
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) {
        // Tells start() that the automatic play has been done, so it is not repeated there.
        playedOnAwake_ = true;
        play();
    }
}

void AudioSource::start() {
    // A source added by code gets its clip after it woke; it starts with its first frame.
    if (!playedOnAwake_ && playOnAwake_ && clip_ && !playing_) play();
    playedOnAwake_ = true;
}

// Clears a pause as well, so a later unPause() does nothing.
void AudioSource::onDisable() { stop(); }

void AudioSource::update() {
    if (!playing_ || !clip_) return;
    position_ += time().unscaledDeltaTime;
    const double length = clip_->length();
    if (position_ < length) return;
    // A looping clip of zero length falls through to the end below, since subtracting 0 would
    // never finish the loop.
    if (loop_ && length > 0.0) {
        // One long frame may cover several rounds, each with its own event: with a 2 s clip,
        // position 6.5 records three loops and leaves 0.5.
        while (position_ >= length) {
            position_ -= length;
            record(AudioEvent::Kind::Loop, clip_, volume_);
        }
        return;
    }
    playing_ = false;
    position_ = 0.0;
    record(AudioEvent::Kind::End, clip_, volume_);
}

void AudioSource::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    if (settings.contains("clip")) clip_ = AudioClip::read(settings, "clip", reader);
    reader.read(settings, "loop", loop_);
    reader.read(settings, "playOnAwake", playOnAwake_);
    // Read into a local so that the value passes through the clamp in setVolume().
    float v = volume_;
    if (reader.read(settings, "volume", v)) setVolume(v);
    reader.read(settings, "music", music_);
    reader.read(settings, "mute", mute_);
}

}  // namespace platform
