#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

// One accessory of the shop: its ownership key (also its button), price, the rooster pieces
// it shows, the head pieces it replaces, and the name the shop shows it by.
struct Accessory {
    std::string_view key;
    std::int32_t price;
    std::vector<std::string_view> shown;
    std::vector<std::string_view> hiddenFirst;
    std::string_view label;
};

// The shop's accessories in the order the arena puts them on. Pieces are named by the
// members that hold them ("cap", "leftmughalshoe", ...).
class AccessoryTable {
  public:
    static const std::vector<Accessory>& rows();
    static const Accessory* byKey(std::string_view key);
    static constexpr std::array<std::string_view, 12> Pieces = {
        "cap",     "rightchanchan",   "leftchanchan",    "helmet",         "helmetwithhairs",
        "shirt",   "rightmughalshoe", "rightcasualshow", "leftmughalshoe", "leftcasualshoe",
        "redhaar", "jewellery"};
};

}  // namespace game
