#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Text;
}

namespace game {

class PlayerRoosterSelection;
struct Accessory;

// A tile of the accessory shop that says what it sells: the accessory's name on the tile,
// and under it the price, or "Owned" once bought, or "Worn" while the rooster on the screen
// wears it.
class ShopTile : public platform::Component {
  public:
    std::string accessory;  // its ownership key, as the tile's button names it
    platform::Ref<PlayerRoosterSelection> selection;
    platform::Ref<platform::Text> name;
    platform::Ref<platform::Text> status;

    static constexpr const char* OwnedText = "Owned";
    static constexpr const char* WornText = "Worn";

    // What the tile says under the name.
    static std::string statusText(const Accessory& accessory, bool owned, bool worn);

    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

  private:
    const Accessory* accessory_ = nullptr;
};

}  // namespace game
