#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

// A place the minimap shows while this object is active: the money box, the dealer, the
// destination, an opponent's marker. One that is `shownWith` another object waits until that
// one is active too (the destination appears once the car is there to drive to it).
class MinimapMarker : public platform::Component {
  public:
    // The objective's colour on the map; nothing else there has it.
    static constexpr platform::Color Objective{1.0f, 0.12f, 0.12f, 1.0f};

    platform::Color color = Objective;
    platform::Ref<platform::GameObject> shownWith;

    bool shown() const;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;
};

}  // namespace game
