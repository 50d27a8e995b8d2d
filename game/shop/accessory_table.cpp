/*
 * Keeps the shop's accessories in one fixed list and looks them up by key.
 */
#include "game/shop/accessory_table.hpp"

namespace game {

const std::vector<Accessory>& AccessoryTable::rows() {
    // Built on the first call and kept until the program ends, so references and pointers to rows
    // stay valid. Row order matters: accessories put on later hide the head pieces they replace.
    static const std::vector<Accessory> table = {
        {"Cap", 500, {"cap"}, {"helmetwithhairs", "helmet"}, "Cap"},
        {"Jewellery", 3000, {"jewellery"}, {}, "Jewellery"},
        {"RedHaar", 2500, {"redhaar"}, {}, "Red necklace"},
        {"Mughalshoes", 500, {"leftmughalshoe", "rightmughalshoe"}, {}, "Mughal shoes"},
        {"CasualShoes", 2000, {"rightcasualshow", "leftcasualshoe"}, {}, "Casual shoes"},
        {"Shirt", 4000, {"shirt"}, {}, "Shirt"},
        {"footRings", 3500, {"rightchanchan", "leftchanchan"}, {}, "Foot rings"},
        {"Helmet", 1000, {"helmet"}, {"cap", "helmetwithhairs"}, "Helmet"},
        {"Helmetwithhairs", 1500, {"helmetwithhairs"}, {"cap", "helmet"}, "Plumed helmet"},
    };
    return table;
}

// Compares the whole key, case included, and gives null when no row has it.
const Accessory* AccessoryTable::byKey(std::string_view key) {
    for (const Accessory& a : rows())
        if (a.key == key) return &a;
    return nullptr;
}

}  // namespace game
