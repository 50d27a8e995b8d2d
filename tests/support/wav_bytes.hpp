#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The bytes of a PCM WAV file: samples (interleaved when stereo) as written, 8-bit ones
// unsigned, 16-bit ones signed.
inline std::string wavBytes(int sampleRate, int channels, int bits, const std::vector<int>& samples,
                            std::uint16_t formatTag = 1) {
    auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
    auto u32 = [&](unsigned v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    const unsigned block = static_cast<unsigned>(channels * bits / 8);
    std::string data;
    for (int s : samples) {
        if (bits == 8)
            data += static_cast<char>(s & 0xFF);
        else if (bits == 16)
            data += u16(static_cast<unsigned>(s) & 0xFFFF);
        else
            data += std::string(static_cast<std::size_t>(bits / 8), static_cast<char>(s & 0xFF));
    }
    const std::string fmt = u16(formatTag) + u16(static_cast<unsigned>(channels)) +
                            u32(static_cast<unsigned>(sampleRate)) +
                            u32(static_cast<unsigned>(sampleRate) * block) + u16(block) +
                            u16(static_cast<unsigned>(bits));
    return "RIFF" + u32(static_cast<unsigned>(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" +
           "fmt " + u32(static_cast<unsigned>(fmt.size())) + fmt + "data" +
           u32(static_cast<unsigned>(data.size())) + data;
}

// A 16-bit mono ramp: sample i is i × step (in units of 1/32768).
inline std::vector<int> ramp(int frames, int step) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) out.push_back(i * step);
    return out;
}

}  // namespace testing_support
