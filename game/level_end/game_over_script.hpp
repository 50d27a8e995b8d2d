#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class AudioScript;
class Counter;

// The level-end screen ("GameOver"): on its first frame it reads how the last level ended,
// pays the reward, advances the level and opens the success or failure panel; afterwards it
// keeps the balance and the watch-video button up to date and waits for a button.
class GameOverScript : public platform::Component {
  public:
    static constexpr std::int32_t LastLevel = 18;
    static constexpr std::int32_t StoryReward = 1000;  // levels 1 and 2
    static constexpr std::int32_t BetBonus = 500;      // added to the bet from level 3 on
    static constexpr float PanelGrowSeconds = 0.5f;
    static constexpr const char* TimeIsUpHeading = "Time is up!";
    static constexpr const char* FightLostHeading = "The fight is lost!";

    platform::Ref<Counter> _counter;
    platform::Ref<platform::GameObject> LevelFail;
    platform::Ref<platform::GameObject> achievement;
    platform::Ref<platform::GameObject> LevelSuccess;
    platform::Ref<platform::GameObject> starone;
    platform::Ref<platform::GameObject> startwo;
    platform::Ref<platform::GameObject> starthree;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<AudioScript> mAudioScript;
    platform::Ref<platform::Text> Earning;
    platform::Ref<platform::Text> Achievement;
    std::vector<std::string> achievementstring;
    platform::Ref<platform::Button> watchad;
    // The screen's heading (won, fight lost, time is up) and the reward paid.
    platform::Ref<platform::Text> heading;
    platform::Ref<platform::Text> reward;
    // Store pages of the maker's other titles.
    std::string promoGameAUrl;
    std::string promoGameBUrl;
    std::string promoGameCUrl;

    GameOverScript();

    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void Restart();
    void Next();
    void HomeButton();
    void WatchAd();
    void PromoGameA();
    void PromoGameB();
    void PromoGameC();

    platform::Routine OneStar();
    platform::Routine TwoStar();
    platform::Routine threeStar();

    // The entry of achievementstring that level L announces, if it has one.
    static std::optional<std::size_t> achievementFor(std::int32_t level);
    // The heading of a level L that was won.
    static std::string wonHeading(std::int32_t level);
    // Coins paid for winning level L with the given bet.
    static std::int64_t rewardFor(std::int32_t level, std::int32_t bet);

  private:
    void levelWon();
    void levelLost();
    void grow(platform::GameObject& panel);
    void clickSound();
    void openPromo(const std::string& url);
    platform::Routine showAfter(float seconds, platform::Ref<platform::GameObject> star);
};

}  // namespace game
