#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The layout of a RIFF/WAVE file, read from its "fmt " and "data" chunks. The data size is
// the one the chunk declares; dataAvailable is how much of it the file really holds.
struct WavFormat {
    std::uint16_t formatTag = 0;  // 1: integer PCM (also for an extensible header of PCM)
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::size_t dataOffset = 0;
    std::uint32_t dataSize = 0;
    std::size_t dataAvailable = 0;

    // Seconds of sound the header declares.
    double length() const { return byteRate > 0 ? static_cast<double>(dataSize) / byteRate : 0.0; }

    // Null, with the problem set, when the bytes are no RIFF/WAVE file or lack either chunk.
    static std::optional<WavFormat> parse(const std::string& bytes, std::string& problem);
};

}  // namespace platform
