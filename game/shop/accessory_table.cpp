#include "game/shop/accessory_table.hpp"

namespace game {

const std::vector<Accessory>& AccessoryTable::rows() {
    static const std::vector<Accessory> table = {
        {"Cap", 500, {"cap"}, {"helmetwithhairs", "helmet"}},
        {"Jewellery", 3000, {"jewellery"}, {}},
        {"RedHaar", 2500, {"redhaar"}, {}},
        {"Mughalshoes", 500, {"leftmughalshoe", "rightmughalshoe"}, {}},
        {"CasualShoes", 2000, {"rightcasualshow", "leftcasualshoe"}, {}},
        {"Shirt", 4000, {"shirt"}, {}},
        {"footRings", 3500, {"rightchanchan", "leftchanchan"}, {}},
        {"Helmet", 1000, {"helmet"}, {"cap", "helmetwithhairs"}},
        {"Helmetwithhairs", 1500, {"helmetwithhairs"}, {"cap", "helmet"}},
    };
    return table;
}

const Accessory* AccessoryTable::byKey(std::string_view key) {
    for (const Accessory& a : rows())
        if (a.key == key) return &a;
    return nullptr;
}

}  // namespace game
