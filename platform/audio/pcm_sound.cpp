/*
 * Turns the bytes of a WAV file into float samples and resamples them to another rate and channel
 * count. Loading finds and reads the file, then hands its bytes to decode, which lets
 * WavFormat::parse locate the chunks, rejects what it cannot play and scales the integers to
 * floats. Conversion leaves its source untouched and builds a new sound.
 */
#include "platform/audio/pcm_sound.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/wav_format.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"

namespace platform {

std::shared_ptr<PcmSound> PcmSound::loadResource(const std::string& path) {
    auto file = Resources::findFile(path, {".wav"});
    if (file.empty()) return nullptr;
    std::string error;
    auto bytes = Resources::readFile(file, error);
    if (!bytes) {
        Debug::logError(error);
        return nullptr;
    }
    auto sound = decode(*bytes, file.string());
    return sound ? std::make_shared<PcmSound>(std::move(*sound)) : nullptr;
}

std::optional<PcmSound> PcmSound::decode(const std::string& bytes, const std::string& file) {
    std::string problem;
    auto format = WavFormat::parse(bytes, problem);
    if (!format) {
        Debug::logError(file + ": " + problem);
        return std::nullopt;
    }
    const WavFormat& f = *format;
    // The blockAlign test ties the frame size to the other fields, such as 2 channels * 16 bits /
    // 8 = 4 bytes. It also keeps the divisor of the frame count below from being zero.
    const bool supported = f.formatTag == 1 && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
                           (f.channels == 1 || f.channels == 2) && f.sampleRate > 0 &&
                           f.blockAlign == f.channels * f.bitsPerSample / 8;
    if (!supported) {
        Debug::logError(file + ": unsupported format (format tag " + std::to_string(f.formatTag) +
                        ", " + std::to_string(f.bitsPerSample) + " bits, " +
                        std::to_string(f.channels) + " channels, " +
                        std::to_string(f.sampleRate) +
                        " Hz): only 8- or 16-bit PCM, mono or stereo, can be played");
        return std::nullopt;
    }
    // Past this check the whole declared data chunk lies inside bytes, which the sample loop
    // relies on because it does no bounds checks of its own.
    if (f.dataAvailable < f.dataSize) {
        Debug::logError(file + ": truncated: the \"data\" chunk declares " +
                        std::to_string(f.dataSize) + " bytes but the file holds " +
                        std::to_string(f.dataAvailable));
        return std::nullopt;
    }
    const std::size_t bytesPerSample = f.bitsPerSample / 8u;
    // Integer division drops a partial last frame: 10 data bytes at a blockAlign of 4 give 2
    // frames, and the last 2 bytes are not read.
    const std::size_t frames = f.dataSize / f.blockAlign;
    std::vector<float> samples(frames * f.channels);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data() + f.dataOffset);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const unsigned char* s = data + i * bytesPerSample;
        if (bytesPerSample == 1) {
            // 8-bit samples are unsigned with silence at 128, so 64 becomes -0.5 and 255 becomes
            // about 0.992.
            samples[i] = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
        } else {
            // Samples are stored low byte first and signed. Bytes 00 C0 combine to 0xC000, which
            // becomes -16384 as a signed value and -0.5 after scaling.
            const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(s[0] | (s[1] << 8)));
            samples[i] = static_cast<float>(v) / 32768.0f;
        }
    }
    return PcmSound(static_cast<int>(f.sampleRate), f.channels, std::move(samples));
}

PcmSound PcmSound::converted(int sampleRate, int channels) const {
    const std::size_t inFrames = frames();
    const std::size_t outFrames =
        sampleRate == sampleRate_
            ? inFrames
            : static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) * sampleRate /
                                                    sampleRate_));
    std::vector<float> out(outFrames * static_cast<std::size_t>(channels));
    // Input frames advanced per output frame. Going from 22050 to 44100 Hz, 4 frames become 8 and
    // step is 0.5, so output frame 3 sits at 1.5, halfway between input frames 1 and 2.
    const double step = static_cast<double>(sampleRate_) / sampleRate;
    for (std::size_t o = 0; o < outFrames; ++o) {
        const double at = static_cast<double>(o) * step;
        const std::size_t i = std::min(static_cast<std::size_t>(at), inFrames - 1);
        // The last frame is its own neighbour, so positions beyond it hold its value instead of
        // reading past the end. An empty sound never gets here, since it yields no output frames.
        const std::size_t next = i + 1 < inFrames ? i + 1 : inFrames - 1;
        const auto t = static_cast<float>(at - static_cast<double>(i));
        auto read = [&](int channel) {
            const float a = sample(i, channel);
            return a + (sample(next, channel) - a) * t;
        };
        for (int c = 0; c < channels; ++c) {
            float v = 0.0f;
            if (channels_ == channels)
                v = read(c);
            else if (channels_ == 1)
                v = read(0);
            else
                v = (read(0) + read(1)) * 0.5f;
            out[o * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
        }
    }
    return PcmSound(sampleRate, channels, std::move(out));
}

}  // namespace platform
