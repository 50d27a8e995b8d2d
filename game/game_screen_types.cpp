#include "game/game_screen_types.hpp"

#include "game/enemy_new_ai.hpp"
#include "game/main_script.hpp"
#include "game/player_car.hpp"
#include "game/power_up_rotation.hpp"
#include "platform/core/component_registry.hpp"

namespace game {

void registerGameScreenTypes() {
    using platform::ComponentRegistry;
    ComponentRegistry::add<EnemyNewAI>("EnemyNewAI");
    ComponentRegistry::add<MainScript>("MainScript");
    ComponentRegistry::add<PlayerCar>("PlayerCar");
    ComponentRegistry::add<PowerUpRotation>("PowerUpRotation");
}

void resetGameScreenState() { MainScript::resetClassWide(); }

}  // namespace game
