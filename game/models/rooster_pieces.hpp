#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Material;
class SceneReader;
}  // namespace platform

namespace game {

struct Accessory;
struct Country;

// The twelve accessory pieces worn by a rooster model, by the names the screens use.
struct RoosterPieces {
    platform::Ref<platform::GameObject> cap, rightchanchan, leftchanchan, helmet, helmetwithhairs,
        shirt, rightmughalshoe, rightcasualshow, leftmughalshoe, leftcasualshoe, redhaar, jewellery;

    platform::Ref<platform::GameObject>* piece(std::string_view name);
    // Hides the showing pieces the accessory replaces, then shows its own.
    void wear(const Accessory& accessory);
    // Puts on every accessory the player owns, in the shop's order.
    void wearOwned();
    void read(const nlohmann::json& settings, platform::SceneReader& reader);

    // Paints the rooster's body in the country's material and returns the material; a
    // material that does not load leaves the body as it was.
    static std::shared_ptr<const platform::Material> paint(platform::GameObject* rooster,
                                                           const Country& country);
};

}  // namespace game
