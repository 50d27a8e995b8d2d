/*
 * Replays the recorded events of the audio sources as voices and sums those voices into sample
 * blocks. update() brings each source's track up to date: new events start, pause or drop voices,
 * then the gains are set from the source and the listener. mix() reads only the tracks, so a
 * change on a source is heard after the next update(). Both share the track list, and the sound
 * cache holds samples already converted to the output format, which lets positions count in output
 * frames.
 */
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/pcm_sound.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

namespace platform {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(std::max(1, sampleRate)), channels_(std::clamp(channels, 1, 2)) {}

void AudioMixer::update(const World& world) {
    // Tracks whose source is gone are dropped first, because follow() dereferences the source of
    // each track left.
    std::erase_if(tracks_, [](const Track& t) { return !t.source; });
    for (AudioSource* source : world.findObjectsOfType<AudioSource>()) {
        auto known = std::find_if(tracks_.begin(), tracks_.end(),
                                  [source](const Track& t) { return t.source == source; });
        if (known != tracks_.end()) continue;
        Track& track = tracks_.emplace_back();
        track.source = source;
        track.seen = source->eventCount();
        if (followedBefore_) {
            // New since the last call (made, or woken on an object switched on): what it did
            // since then is news.
            const auto& history = source->history();
            // Walks back from the newest event and lowers seen for each one not older than the
            // last update, so follow() below applies them. With 5 events recorded, 2 of them since
            // then, seen becomes 3.
            for (auto it = history.rbegin(); it != history.rend() && it->time >= lastUpdate_; ++it)
                --track.seen;
            continue;
        }
        // The first call joins playback where it stands.
        if (source->isPlaying() && source->clip())
            startMain(track, source->clip()->name(), source->playbackTime());
    }
    followedBefore_ = true;
    // Set only after the loop, which compares event times with the previous call.
    lastUpdate_ = world.time().realtimeSinceStartup;
    const bool listening = AudioListener::active(world) != nullptr;
    for (Track& track : tracks_) follow(track, listening);
}

void AudioMixer::follow(Track& track, bool listening) {
    AudioSource& source = *track.source;
    const auto& history = source.history();
    // The newest events sit at the end of the history: with seen at 7 and a count of 10, the last
    // three are applied. The history may have been trimmed or cleared since, so the number is
    // capped at what it still holds.
    const auto news = static_cast<std::size_t>(
        std::min<std::uint64_t>(source.eventCount() - track.seen, history.size()));
    for (auto it = history.end() - static_cast<std::ptrdiff_t>(news); it != history.end(); ++it)
        apply(track, *it);
    track.seen = source.eventCount();

    // Checked after the events, so those of a disabled source count as seen and are not replayed
    // later. One-shots need clearing here because a Stop event ends only the main voice.
    if (!source.isActiveAndEnabled()) {  // a disabled or removed source falls silent at once
        track.main.reset();
        track.oneShots.clear();
        return;
    }
    // As isAudible, apart from playing: the mixer keeps its own playback.
    const bool heard = listening && !source.mute();
    // An unheard source gets gain 0 but keeps its voices; they advance silently and come back at
    // the right place.
    const float master = heard ? AudioListener::volumeFor(source.music()) : 0.0f;
    if (track.main) {
        track.main->loop = source.loop();
        track.main->gain = master * source.volume();
    }
    // The main voice follows the source's present volume, while a one-shot keeps the volume stored
    // in its event.
    for (Voice& v : track.oneShots) v.gain = master * v.volume;
}

void AudioMixer::apply(Track& track, const AudioEvent& event) {
    using Kind = AudioEvent::Kind;
    switch (event.kind) {
        case Kind::Play:
            startMain(track, event.clip, 0.0);
            break;
        case Kind::Stop:
            track.main.reset();
            break;
        case Kind::Pause:
            if (track.main) track.main->paused = true;
            break;
        case Kind::UnPause:
            if (track.main)
                track.main->paused = false;
            else if (const auto& clip = track.source->clip())  // paused before it was followed
                startMain(track, clip->name(), track.source->playbackTime());
            break;
        // The new voice has gain 0 until follow() sets it, after all events are applied.
        case Kind::OneShot: {
            Voice v;
            v.sound = sound(event.clip);
            v.volume = event.volume;
            if (!v.sound) break;
            if (track.oneShots.size() >= oneShotLimit()) track.oneShots.erase(track.oneShots.begin());
            track.oneShots.push_back(std::move(v));
            break;
        }
        case Kind::Loop:
        case Kind::End:
            // The voice loops or runs out by itself, on the output's clock.
            break;
    }
}

void AudioMixer::startMain(Track& track, const std::string& clip, double seconds) {
    // The old voice goes even when the new clip has no samples, so a restart never leaves the
    // previous clip sounding.
    track.main.reset();
    auto samples = sound(clip);
    if (!samples) return;
    Voice v;
    v.sound = std::move(samples);
    // At 44100 Hz, 1.5 seconds is frame 66150. A time past the end is held at the frame count,
    // where render() ends the voice or wraps it to the start.
    v.position = std::min(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate_),
                          v.sound->frames());
    track.main = std::move(v);
}

std::shared_ptr<const PcmSound> AudioMixer::sound(const std::string& clip) {
    if (clip.empty()) return nullptr;
    if (auto it = sounds_.find(clip); it != sounds_.end()) return it->second;
    std::shared_ptr<const PcmSound> samples = Resources::load<PcmSound>("Audio/" + clip);
    if (samples && (samples->sampleRate() != sampleRate_ || samples->channels() != channels_))
        samples = std::make_shared<PcmSound>(samples->converted(sampleRate_, channels_));
    // An empty sound must not become a voice: looping over zero frames, render() would never
    // advance.
    if (samples && samples->frames() == 0) samples = nullptr;
    sounds_[clip] = samples;  // also a failure: it is reported once
    return samples;
}

void AudioMixer::mix(float* out, std::size_t frames) {
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    std::fill(out, out + count, 0.0f);
    for (Track& track : tracks_) {
        if (track.main && !track.main->paused) {
            render(*track.main, out, frames);
            if (track.main->finished) track.main.reset();
        }
        for (Voice& v : track.oneShots) render(v, out, frames);
        std::erase_if(track.oneShots, [](const Voice& v) { return v.finished; });
    }
    // Voices are summed without a limit, so the clamp comes last: two samples of 0.8 add up to 1.6
    // and leave as 1.
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Adds the voice to the block in runs that end at the block's or the sound's end. A looping sound
// of 100 frames at position 90, asked for 30, gives a run of 10, wraps, gives 20 and stops at
// position 20. Without loop it adds 10 and finishes, leaving the rest of the block as it was.
void AudioMixer::render(Voice& voice, float* out, std::size_t frames) const {
    const PcmSound& sound = *voice.sound;
    const std::size_t length = sound.frames();
    const auto channels = static_cast<std::size_t>(channels_);
    const float* samples = sound.samples().data();
    std::size_t done = 0;
    while (done < frames) {
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            voice.position = 0;
        }
        const std::size_t run = std::min(frames - done, length - voice.position);
        if (voice.gain > 0.0f) {
            const float* from = samples + voice.position * channels;
            float* to = out + done * channels;
            for (std::size_t i = 0; i < run * channels; ++i) to[i] += from[i] * voice.gain;
        }
        // The position moves at gain 0 too, which keeps a muted voice in time.
        voice.position += run;
        done += run;
    }
    // A voice that ends exactly with the block is marked now, so mix() removes it in this call.
    if (voice.position >= length && !voice.loop) voice.finished = true;
}

std::size_t AudioMixer::voiceCount() const {
    std::size_t n = 0;
    for (const Track& t : tracks_) n += (t.main ? 1u : 0u) + t.oneShots.size();
    return n;
}

}  // namespace platform
