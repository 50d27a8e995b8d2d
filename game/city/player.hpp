#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class AudioScript;
class Counter;
class MainScript;

// The city player. It reacts to what it touches: the money box of level 1, dollar pickups,
// the car dealer of level 2 and the opponent markers from level 3 on. Its countryname is the
// opponent key of the last marker it touched, which names the opponent of the coming fight.
class Player : public platform::Component {
  public:
    static constexpr std::int32_t MoneyBox = 700;
    static constexpr std::int32_t DollarPickup = 10;
    static constexpr std::int32_t CarPrice = 1000;

    platform::Ref<Counter> _counter;
    platform::Ref<MainScript> _mainscript;
    platform::Ref<AudioScript> mAudioScript;
    std::string countryname;

    Player();
    void start() override;
    void onTriggerEnter(platform::GameObject& other) override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void Success();
    void CarMode();

  private:
    void clickSound();
    void count(std::int32_t amount);
};

}  // namespace game
