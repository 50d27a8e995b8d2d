/*
 * Turns clip names from code or component settings into AudioClip objects that hold only a name
 * and a length. load() and read() go through Resources under "Audio/", while loadResource() does
 * the file work: a .wav gives its length through its header, a .json through its "length" entry.
 * Problems inside a file are logged here, but a missing file returns null silently, so the caller
 * decides how to report it.
 */
#include "platform/audio/audio_clip.hpp"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/audio/wav_format.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform {

namespace {

constexpr float kDefaultLength = 1.0f;

// Drops the folder part: "Audio/jump" becomes "jump".
std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::loadResource(const std::string& path) {
    auto file = Resources::findFile(path, {".json", ".wav"});
    if (file.empty()) return nullptr;
    std::string error;
    auto bytes = Resources::readFile(file, error);
    if (!bytes) {
        Debug::logError(error);
        return nullptr;
    }
    if (file.extension() == ".wav") {
        std::string problem;
        auto format = WavFormat::parse(*bytes, problem);
        if (!format) {
            Debug::logError(file.string() + ": " + problem);
            return nullptr;
        }
        return std::make_shared<AudioClip>(baseName(path), static_cast<float>(format->length()));
    }
    std::string problem;
    auto parsed = parseJson(*bytes, file.string(), problem);
    if (!parsed) {
        Debug::logError(problem);
        return nullptr;
    }
    nlohmann::json j = std::move(*parsed);
    float length = kDefaultLength;
    if (j.is_object() && j.contains("length")) {
        const auto& l = j["length"];
        // A length of 0, a negative one or a string such as "2" is logged and the clip still
        // loads, with the default of 1 second.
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
    // An unread setting or an empty name means no clip and adds no error here; only a name that
    // leads nowhere does.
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
        // Wrapping the entry as {key: entry} lets read() handle it like a single setting, so its
        // errors carry the list's key. An empty name also leaves a null in its place.
        nlohmann::json single = {{std::string(key), entry}};
        out.push_back(read(single, key, reader));  // a missing clip keeps its slot
    }
    return out;
}

}  // namespace platform
