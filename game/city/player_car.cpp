/*
 * Touches by anything not tagged "Destination" are ignored. The destination is hidden at once, so
 * it cannot be reached again during the wait, and Success stores the win before loading
 * "GameOver".
 */
#include "game/city/player_car.hpp"

#include "game/state/stored_keys.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"

namespace game {

PlayerCar::PlayerCar() {
    registerOperation("Success", [this] { Success(); });
}

void PlayerCar::onTriggerEnter(platform::GameObject& other) {
    if (other.tag() != "Destination") return;
    other.setActive(false);
    invoke("Success", 2.0f);
}

void PlayerCar::Success() {
    platform::Prefs::setInt(StoredKeys::LevelSuccess, StoredKeys::LevelWon);
    world().sceneManager().loadScene("GameOver");
}

}  // namespace game
