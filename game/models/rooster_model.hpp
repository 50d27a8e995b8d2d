#pragma once

#include <string_view>

#include "platform/core/vector3.hpp"
#include "platform/render/model.hpp"

namespace game {

// The rooster and the accessories it wears, made in code. The rooster stands on its feet at
// the origin, looking along +z, 0.85 high; its body, neck and head take the first colour
// of the material it is drawn with (its country's), its wings the second, its tail the third.
// Each accessory is built in the rooster's space and worn on one of its parts.
class RoosterModel {
  public:
    static constexpr std::string_view Body = "body";
    static constexpr std::string_view Head = "head";
    static constexpr std::string_view Tail = "tail";
    static constexpr std::string_view LeftWing = "wingL";
    static constexpr std::string_view RightWing = "wingR";
    static constexpr std::string_view LeftLeg = "legL";
    static constexpr std::string_view RightLeg = "legR";

    // Where each part turns, in the rooster's space.
    static platform::Vector3 pivot(std::string_view part);

    static platform::Model rooster();
    // The accessory a model name stands for ("RoosterCap", ...), and the part it is worn on.
    static platform::Model cap();
    static platform::Model helmet();
    static platform::Model helmetWithHairs();
    static platform::Model shirt();
    static platform::Model mughalShoe(bool right);
    static platform::Model casualShoe(bool right);
    static platform::Model footRing(bool right);
    static platform::Model redHaar();
    static platform::Model jewellery();
};

}  // namespace game
