#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class SceneReader;
}

namespace game {

struct Accessory;

// The twelve accessory pieces worn by a rooster model, by the names the screens use.
struct RoosterPieces {
    platform::Ref<platform::GameObject> cap, rightchanchan, leftchanchan, helmet, helmetwithhairs,
        shirt, rightmughalshoe, rightcasualshow, leftmughalshoe, leftcasualshoe, redhaar, jewellery;

    platform::Ref<platform::GameObject>* piece(std::string_view name);
    // Hides the showing pieces the accessory replaces, then shows its own.
    void wear(const Accessory& accessory);
    void read(const nlohmann::json& settings, platform::SceneReader& reader);
};

}  // namespace game
