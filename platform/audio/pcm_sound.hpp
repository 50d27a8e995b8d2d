#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The samples of a sound: interleaved frames of one or two channels, each sample within -1
// to 1, at a sample rate.
class PcmSound {
public:
    PcmSound(int sampleRate, int channels, std::vector<float> samples)
        : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0; }
    const std::vector<float>& samples() const { return samples_; }
    float sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
    }

    // Resource path "Audio/<name>": the clip's .wav file. A clip without one (known by its
    // length only) is null without a message; a file that cannot be played is logged.
    static std::shared_ptr<PcmSound> loadResource(const std::string& path);
    // The samples of a WAV file of 8- or 16-bit PCM, mono or stereo, at any rate. Problems
    // are logged with the file's name and what is wrong.
    static std::optional<PcmSound> decode(const std::string& bytes, const std::string& file);

    // The same sound at another rate (linear interpolation, the length kept) and channel
    // count (mono spread to both channels, stereo averaged to one).
    PcmSound converted(int sampleRate, int channels) const;

private:
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace platform
