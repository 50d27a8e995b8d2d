#include "platform/audio/audio_clip.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform {

namespace {

constexpr float kDefaultLength = 1.0f;

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// The length of a RIFF/WAVE file from its "fmt " and "data" chunks.
std::optional<float> wavLength(const std::string& bytes, std::string& problem) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        problem = "is not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    std::optional<std::uint32_t> dataSize;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 12 && body + 12 <= bytes.size())
            byteRate = littleEndian(bytes, body + 8, 4);
        if (id == "data") dataSize = size;
        at = body + size + (size & 1u);
    }
    if (byteRate == 0 || !dataSize) {
        problem = "has no usable \"fmt \" and \"data\" chunks";
        return std::nullopt;
    }
    return static_cast<float>(static_cast<double>(*dataSize) / byteRate);
}

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::loadResource(const std::string& path) {
    auto file = Resources::findFile(path, {".json", ".wav"});
    if (file.empty()) return nullptr;
    auto bytes = Resources::readFile(file);
    if (!bytes) {
        Debug::logError(file.string() + ": cannot be read");
        return nullptr;
    }
    if (file.extension() == ".wav") {
        std::string problem;
        auto length = wavLength(*bytes, problem);
        if (!length) {
            Debug::logError(file.string() + ": " + problem);
            return nullptr;
        }
        return std::make_shared<AudioClip>(baseName(path), *length);
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*bytes);
    } catch (const nlohmann::json::parse_error& e) {
        Debug::logError(file.string() + ":" + std::to_string(lineOfOffset(*bytes, e.byte)) +
                        ": not valid JSON: " + e.what());
        return nullptr;
    }
    float length = kDefaultLength;
    if (j.is_object() && j.contains("length")) {
        const auto& l = j["length"];
        if (l.is_number() && std::isfinite(l.get<double>()) && l.get<double>() > 0.0) {
            length = l.get<float>();
        } else {
            Debug::logError(file.string() +
                            ": \"length\" must be a positive number of seconds: " + l.dump());
        }
    } else if (!j.is_object()) {
        Debug::logError(file.string() + ": a clip must be a JSON object such as {\"length\": 2.5}");
    }
    return std::make_shared<AudioClip>(baseName(path), length);
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& name) {
    auto clip = Resources::load<AudioClip>("Audio/" + name);
    if (!clip) Debug::logWarning("Audio clip \"" + name + "\" not found in Audio (.json or .wav)");
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::read(const nlohmann::json& settings,
                                                 std::string_view key, SceneReader& reader) {
    std::string name;
    if (!reader.read(settings, key, name) || name.empty()) return nullptr;
    auto clip = Resources::load<AudioClip>("Audio/" + name);
    if (!clip)
        reader.error(std::string(key),
                     "names an audio clip that cannot be found: \"" + name + "\"");
    return clip;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClip::readList(const nlohmann::json& settings,
                                                                  std::string_view key,
                                                                  SceneReader& reader) {
    std::vector<std::shared_ptr<const AudioClip>> out;
    auto it = settings.find(key);
    if (it == settings.end() || it->is_null()) return out;
    if (!it->is_array()) {
        reader.error(std::string(key), "must be a list of audio clip names");
        return out;
    }
    for (const auto& entry : *it) {
        nlohmann::json single = {{std::string(key), entry}};
        out.push_back(read(single, key, reader));  // a missing clip keeps its slot
    }
    return out;
}

}  // namespace platform
