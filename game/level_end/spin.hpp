#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/tween/easing.hpp"

namespace platform {
class Text;
}

namespace game {

class AudioScript;
class Player;

// The prize wheel: a spin draws the number of turns and the sector, turns the wheel to the
// sector's absolute angle along one of its easing curves, stores the sector's prize as the
// "Bet" of the coming fight, announces the opponent and opens rooster selection.
class Spin : public platform::Component {
  public:
    static constexpr float SecondsPerTurn = 5.0f;

    std::vector<std::int32_t> prize;                // amount of each sector, in sector order
    std::vector<platform::Easing> animationCurves;  // candidate spin profiles
    platform::Ref<platform::GameObject> BetDialogue;
    platform::Ref<platform::GameObject> loading;
    bool spinning = false;
    bool startspining = false;
    float anglePerItem = 0.0f;
    std::int32_t randomTime = 0;
    std::int32_t itemNumber = 0;
    platform::Ref<platform::Text> prizes;
    platform::Ref<platform::Text> opponentname;
    platform::Ref<AudioScript> mAudioScript;
    platform::Ref<Player> _player;

    Spin();

    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void spin();  // the spin button
    void betdialogue();
    void Success();
    platform::Routine SpinTheWheel(float duration, float maxAngle);

    // The angle last given to the wheel, not wrapped to one turn.
    float wheelAngle() const { return angle_; }

    // 360 divided by the number of sectors in integer division; 0 for a wheel without any.
    static float anglePerItemFor(std::size_t prizeCount);
    static float endAngle(std::int32_t turns, std::int32_t sector, float anglePerItem);

  private:
    float angle_ = 0.0f;
};

}  // namespace game
