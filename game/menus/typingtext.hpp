#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace game {

// A text that types itself letter by letter when its screen opens.
class Typingtext : public platform::Component {
  public:
    float letterpause = 0.1f;
    platform::Ref<platform::AudioSource> audioo;
    std::string message;
    platform::Ref<platform::Text> textcomp;

    void start() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    platform::Routine TypeText();
    // The typewriter: per letter, the sound, the letter, one frame and the pause.
    static platform::Routine type(platform::Ref<platform::Text> target, std::string message,
                                  float letterpause, platform::Ref<platform::AudioSource> sound);
};

}  // namespace game
