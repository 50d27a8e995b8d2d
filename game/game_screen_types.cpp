/*
 * Makes the components of the menus, the city level and the arena available to scene files by
 * name, and resets the class-wide state that belongs to them. It is the counterpart of the
 * registration for the shared core, and a scene that mixes types from both needs both
 * registrations to have run before it is read.
 */
#include "game/game_screen_types.hpp"

#include "game/ads.hpp"
#include "game/car_wheels.hpp"
#include "game/city_scenery.hpp"
#include "game/daily_reward_claim.hpp"
#include "game/enemy_new_ai.hpp"
#include "game/fight_rooster.hpp"
#include "game/fight_rooster_input.hpp"
#include "game/game_play_fighting.hpp"
#include "game/key_button.hpp"
#include "game/level_selection.hpp"
#include "game/main_menu.hpp"
#include "game/main_script.hpp"
#include "game/player_car.hpp"
#include "game/player_rooster_selection.hpp"
#include "game/power_up_rotation.hpp"
#include "game/rooster_animation.hpp"
#include "game/shown_events.hpp"
#include "game/splash.hpp"
#include "game/typingtext.hpp"
#include "platform/core/component_registry.hpp"

namespace game {

void registerGameScreenTypes() {
    using platform::ComponentRegistry;
    // Class and string are paired by hand, and the compiler does not check that they agree: a
    // misspelt string still builds and shows up only when a scene asks for the type.
    ComponentRegistry::add<Ads>("Ads");
    ComponentRegistry::add<CarWheels>("CarWheels");
    ComponentRegistry::add<CityScenery>("CityScenery");
    ComponentRegistry::add<DailyRewardClaim>("DailyRewardClaim");
    ComponentRegistry::add<EnemyNewAI>("EnemyNewAI");
    ComponentRegistry::add<FightRooster>("FightRooster");
    ComponentRegistry::add<FightRoosterInput>("FightRoosterInput");
    ComponentRegistry::add<GamePlayFighting>("GamePlayFighting");
    ComponentRegistry::add<KeyButton>("KeyButton");
    ComponentRegistry::add<PlayerRoosterSelection>("PlayerRoosterSelection");
    ComponentRegistry::add<LevelSelection>("LevelSelection");
    ComponentRegistry::add<MainMenu>("MainMenu");
    ComponentRegistry::add<MainScript>("MainScript");
    ComponentRegistry::add<PlayerCar>("PlayerCar");
    ComponentRegistry::add<PowerUpRotation>("PowerUpRotation");
    ComponentRegistry::add<ShownEvents>("ShownEvents");
    ComponentRegistry::add<RoosterAnimation>("RoosterAnimation");
    ComponentRegistry::add<Splash>("Splash");
    ComponentRegistry::add<Typingtext>("Typingtext");
}

// MainScript is the one class of this group that is reset here.
void resetGameScreenState() { MainScript::resetClassWide(); }

}  // namespace game
