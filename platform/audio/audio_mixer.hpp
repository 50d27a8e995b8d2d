#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/ref.hpp"

namespace platform {

class PcmSound;
class World;

// Turns what the world's audio sources do into sound. update() follows every source once a
// frame: the events since the last call in their order (so a restart or a one-shot between
// two frames is not missed), then volume, mute, loop and whether an enabled listener hears
// them. mix() renders the next samples on request; playback there runs on the output's own
// clock, so a sound plays out at its speed whatever pace the frames keep. A clip sounds
// when it has a .wav file in Audio; a clip known by its length only stays silent.
//
// The mixer does no locking: a caller that mixes on another thread serialises the calls.
class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 44100, int channels = 2);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    void update(const World& world);
    // Writes frames × channels() interleaved samples within -1 to 1.
    void mix(float* out, std::size_t frames);

    // Sounds going on now (paused ones included).
    std::size_t voiceCount() const;
    // One-shots a source keeps going at once; a further one drops its oldest.
    static constexpr std::size_t oneShotLimit() { return 16; }

private:
    struct Voice {
        std::shared_ptr<const PcmSound> sound;
        std::size_t position = 0;  // in output frames
        float volume = 1.0f;       // a one-shot's own, fixed when it was asked for
        float gain = 0.0f;         // what it is heard at now
        bool loop = false;
        bool paused = false;
        bool finished = false;
    };
    struct Track {
        Ref<AudioSource> source;
        std::uint64_t seen = 0;
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
    };

    void follow(Track& track, bool listening);
    void apply(Track& track, const AudioEvent& event);
    void startMain(Track& track, const std::string& clip, double seconds);
    void render(Voice& voice, float* out, std::size_t frames) const;
    std::shared_ptr<const PcmSound> sound(const std::string& clip);

    int sampleRate_;
    int channels_;
    bool followedBefore_ = false;
    double lastUpdate_ = 0.0;  // the real time of the last update
    std::vector<Track> tracks_;
    // Clip name to its samples at the output's rate; null for a clip that has none.
    std::map<std::string, std::shared_ptr<const PcmSound>> sounds_;
};

}  // namespace platform
