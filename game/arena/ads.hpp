#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Animator;
}

namespace game {

// The revive offer on the player's rooster: beaten, it offers a second chance for a rewarded
// video or 200 coins three seconds later; without either the fight is lost.
class Ads : public platform::Component {
  public:
    static constexpr std::int32_t RevivePrice = 200;
    static constexpr float OfferDelay = 3.0f;

    platform::Ref<platform::Animator> m_Anim;
    platform::Ref<platform::GameObject> gameplaybuttons;
    platform::Ref<platform::GameObject> watchaddbutton;
    platform::Ref<platform::GameObject> specialoffer;
    platform::Ref<platform::GameObject> spendmoneybutton;

    Ads();
    void start() override;
    void fixedUpdate() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void specialofferdialogue();
    void WatchVideoAdd();
    void SpendMoney();
    // The offer declined: the fight is lost. Without it a player who will not (or cannot)
    // pay would have no way out of the frozen offer.
    void GiveUp();
    void Fail();

  private:
    void revive();
    bool beaten_ = false;  // the empty health was seen and the outcome scheduled
};

}  // namespace game
