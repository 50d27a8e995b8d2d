#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/audio_mixer.hpp"

namespace platform {

class World;

// The sound card: opens SDL's default audio output and feeds it from an AudioMixer on SDL's
// audio thread. The frame loop calls update() once a frame; the mixer is only touched under
// the device's lock. Without a device (none there, or refused) it logs one warning and the
// game goes on silent.
class AudioDevice {
public:
    explicit AudioDevice(int sampleRate = 44100);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return device_ != 0; }
    // Why there is no sound (the warning the debug log got); empty when the device is open.
    const std::string& problem() const { return problem_; }
    // The output's format as the device granted it (what was asked when none is open).
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // Follows the world's audio sources; call once a frame.
    void update(const World& world);
    // What the audio thread does for each buffer: frames × channels() samples.
    void fill(float* out, std::size_t frames);
    // Frames handed to the device so far.
    std::uint64_t framesFilled() const;

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    bool ownsAudio_ = false;
    int sampleRate_;
    int channels_ = 2;
    mutable std::mutex mutex_;
    std::unique_ptr<AudioMixer> mixer_;
    std::uint64_t framesFilled_ = 0;
    std::string problem_;
};

}  // namespace platform
