/*
 * Declares the component that other city code reaches through "Main Camera": Player looks it up
 * there by that object name. Its fields are public references to scene objects and texts, and its
 * public methods are the actions on them. Player works directly on two of the fields when an
 * opponent marker is touched. The clock value is shared by the whole class instead of belonging to
 * one component, so it has its own reset.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
// Only named here, which is enough for the references below; code that calls into a Button, Image
// or Text must include its header itself.
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

class AudioScript;
class Counter;
struct LevelSpec;

// The city level controller on "Main Camera": prepares the level of
// StaticVariables::LevelCounter, runs its clock and owns the in-level panels.
class MainScript : public platform::Component {
  public:
    static constexpr std::int32_t FarmPrice = 500;
    static constexpr std::int32_t CoinPickup = 50;

    std::vector<platform::Ref<platform::GameObject>> Positions;
    std::vector<platform::Ref<platform::GameObject>> Positions2;
    std::vector<platform::Ref<platform::GameObject>> Objectives;
    std::vector<platform::Ref<platform::GameObject>> countreyroosters;
    std::vector<platform::Ref<platform::GameObject>> constructionechievement;
    std::vector<platform::Ref<platform::GameObject>> constructionprocess;
    platform::Ref<platform::GameObject> PauseScreen;
    platform::Ref<platform::GameObject> Objective;
    platform::Ref<platform::GameObject> qquestiondialogue;
    platform::Ref<platform::GameObject> settingsdialogue;
    // Player::onTriggerEnter opens this from level 3 on when a marker is touched, and hides
    // Gameplaybuttons in the same step. It tests both references first, so either may be left
    // unset.
    platform::Ref<platform::GameObject> spinthewheel;
    platform::Ref<platform::GameObject> icons;
    platform::Ref<platform::GameObject> BuildFarmDialogue;
    platform::Ref<platform::GameObject> buildfarmbaar;
    platform::Ref<platform::GameObject> Gameplaybuttons;
    platform::Ref<platform::GameObject> character;
    platform::Ref<platform::Text> TimeText;
    platform::Ref<platform::Text> ObjText;
    // The help panel's own text; without one the help goes into ObjText, which the help
    // panel does not show.
    platform::Ref<platform::Text> HelpText;
    // Static, so the value outlives the component and carries over into the next scene until
    // something sets it again.
    static inline float targetTime = 0.0f;
    platform::Ref<AudioScript> mAudioScript;
    platform::Ref<platform::GameObject> Player;
    platform::Ref<platform::Image> BlackBg;
    platform::Ref<platform::Button> watchadd;
    std::int32_t holdingreward = 0;
    platform::Ref<platform::Text> Earning;
    platform::Ref<Counter> _counter;
    platform::Ref<platform::Image> BuildFarmFilling;

    MainScript();
    void awake() override;
    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void OkButton();
    void QuestionMark();
    void QuestionOkButton();
    void BildfarmButton();
    void PauseButton();
    void resume();
    void Settings();
    void SettingsOkButton();
    void HomeButton();
    void Restart();
    void nextlevel();
    void QualityLow();
    void QualityMedium();
    void QualityHigh();
    void soundsoff();
    void soundson();
    void WatchAd();
    void Coin();
    void Respawn();
    void Invokeobjective();
    void InitializeLevel();

    static std::string ToHourseMinutesSeconds(float seconds);
    static std::string ToDualDigit(std::int32_t value);
    // Levels whose first frame opens the farm dialogue instead of the objective panel.
    static bool opensFarmDialogue(std::int32_t level);
    // Only targetTime needs this, the other static data being constants; a further mutable static
    // would have to be put back here too.
    static void resetClassWide() { targetTime = 0.0f; }

  private:
    void clickSound();
    void place(platform::GameObject* position, platform::GameObject* rotation);
    static void show(const platform::Ref<platform::GameObject>& object, bool on);
    static bool showing(const platform::Ref<platform::GameObject>& object);
};

}  // namespace game
