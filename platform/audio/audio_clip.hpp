#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneReader;

// A sound, known by name. A clip is its name and length: assets/Audio/<name>.json
// ({"length": seconds}, 1 s when not given) or a .wav file whose header gives the length.
// Its samples, for the mixer, come from the .wav file (PcmSound).
class AudioClip {
public:
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }

    // Resource path "Audio/<name>"; problems with the file are logged as errors.
    static std::shared_ptr<AudioClip> loadResource(const std::string& path);
    // A clip by name; a missing one is a warning and null.
    static std::shared_ptr<const AudioClip> load(const std::string& name);
    // A component setting naming a clip (or a list of clips); a clip that cannot be found is
    // reported through the reader and reads as null (keeping its place in a list).
    static std::shared_ptr<const AudioClip> read(const nlohmann::json& settings,
                                                 std::string_view key, SceneReader& reader);
    static std::vector<std::shared_ptr<const AudioClip>> readList(const nlohmann::json& settings,
                                                                  std::string_view key,
                                                                  SceneReader& reader);

private:
    std::string name_;
    float length_;
};

}  // namespace platform
