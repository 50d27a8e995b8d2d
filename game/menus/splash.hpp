#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

// The splash screen: opens the main menu two seconds after it appears.
class Splash : public platform::Component {
  public:
    static constexpr float Delay = 2.0f;
    platform::Ref<platform::GameObject> ad;  // the advert panel
    std::string storeUrl;                    // another title of the maker

    Splash();
    void start() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void LoadLevel();
    void Link();
    void CloseButton();
    void QuitButton();
};

}  // namespace game
