/*
 * Walks the chunks of a RIFF/WAVE file and collects the fields needed to find and interpret its
 * samples. It checks structure only; whether the format can be played, or the data is complete, is
 * left to the caller.
 */
#include "platform/audio/wav_format.hpp"

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Builds the value from the highest byte down, so 44 AC 00 00 reads as 0xAC44, or 44100. The
// caller must have checked that size bytes exist at that offset.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t u16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(littleEndian(bytes, at, 2));
}

}  // namespace

std::optional<WavFormat> WavFormat::parse(const std::string& bytes, std::string& problem) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        problem = "is not a RIFF/WAVE file";
        return std::nullopt;
    }
    WavFormat f;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    // Each pass needs a full 8-byte chunk header. The two wanted chunks may come in either order,
    // with unknown ones between them skipped.
    while (at + 8 <= bytes.size() && !(haveFormat && haveData)) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
            f.formatTag = u16(bytes, body);
            f.channels = u16(bytes, body + 2);
            f.sampleRate = littleEndian(bytes, body + 4, 4);
            f.byteRate = littleEndian(bytes, body + 8, 4);
            f.blockAlign = u16(bytes, body + 12);
            f.bitsPerSample = u16(bytes, body + 14);
            // An extensible header names its real format in the first two bytes of its GUID.
            if (f.formatTag == kExtensible && size >= 40 && body + 40 <= bytes.size())
                f.formatTag = u16(bytes, body + 24) == kPcm ? kPcm : kExtensible;
            // A zero byte rate leaves the format unaccepted, so a parsed result always has a
            // usable divisor for length().
            haveFormat = f.byteRate > 0;
        }
        if (id == "data") {
            haveData = true;
            f.dataOffset = body;
            f.dataSize = size;
            f.dataAvailable = body < bytes.size() ? std::min<std::size_t>(size, bytes.size() - body)
                                                  : 0;
        }
        // Chunk bodies are padded to an even length that the size field does not count: a size of
        // 5 moves on by 6.
        at = body + size + (size & 1u);
    }
    if (!haveFormat || !haveData) {
        problem = "has no usable \"fmt \" and \"data\" chunks";
        return std::nullopt;
    }
    return f;
}

}  // namespace platform
