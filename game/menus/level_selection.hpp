#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace game {

class AudioScript;

// The level-selection screen: locks the levels not yet reached, types the chosen level's
// briefing and opens the city eight seconds after a choice.
class LevelSelection : public platform::Component {
  public:
    static constexpr float OpenDelay = 8.0f;

    std::vector<platform::Ref<platform::GameObject>> Levels;
    std::vector<platform::Ref<platform::GameObject>> players;
    std::string PreviousSeneName = "Main";
    platform::Ref<platform::GameObject> LoadingImg;
    platform::Ref<AudioScript> mAudioscript;
    platform::Ref<platform::Text> textt;
    float letterpause = 0.1f;
    platform::Ref<platform::AudioSource> audioo;
    std::string message;
    platform::Ref<platform::Text> textcomp;

    LevelSelection();
    // The face of the level button last pressed, so the wait for the city shows the choice.
    platform::Color pressedColor{1.0f, 0.78f, 0.2f, 1.0f};

    void start() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void LevelNumber(std::int32_t levelnumber);
    void NextScene();
    void BackButton();
    platform::Routine TypeText();

    // The briefing of levels 1 to 5; empty for others.
    static std::string_view briefing(std::int32_t level);

  private:
    void setLocks();
    void showPressed(std::int32_t level);
    std::vector<platform::Color> faces_;  // the level buttons' own colours
    void takeBriefing(std::int32_t level);
};

}  // namespace game
