/*
 * Enters the component classes of the city, arena, shop and menu screens in the platform's
 * ComponentRegistry, and clears the state that one of them keeps class-wide. The includes bring in
 * the class definitions that the add template is instantiated with. The two functions are
 * independent of each other: resetting does not undo a registration.
 */
#include "game/game_screen_types.hpp"

#include "game/arena/ads.hpp"
#include "game/city/car_wheels.hpp"
#include "game/city/city_scenery.hpp"
#include "game/state/daily_reward_claim.hpp"
#include "game/arena/enemy_new_ai.hpp"
#include "game/arena/fight_rooster.hpp"
#include "game/arena/fight_rooster_input.hpp"
#include "game/arena/hit_effect.hpp"
#include "game/arena/kicking_foot.hpp"
#include "game/arena/game_play_fighting.hpp"
#include "game/menus/key_button.hpp"
#include "game/menus/level_selection.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/settings_panel.hpp"
#include "game/city/main_script.hpp"
#include "game/city/minimap.hpp"
#include "game/city/minimap_marker.hpp"
#include "game/city/player_car.hpp"
#include "game/shop/country_flag.hpp"
#include "game/shop/player_rooster_selection.hpp"
#include "game/shop/shop_tile.hpp"
#include "game/city/power_up_rotation.hpp"
#include "game/arena/rooster_animation.hpp"
#include "game/audio_cameras/shown_events.hpp"
#include "game/menus/splash.hpp"
#include "game/menus/typingtext.hpp"
#include "platform/core/component_registry.hpp"

namespace game {

// Each class is paired with a string typed by hand, so the compiler does not notice when the two
// drift apart: renaming a class leaves its string as it was, and changing a string breaks the
// match with scene files that use the old one. A new component needs its include as well as a line
// here.
void registerGameScreenTypes() {
    using platform::ComponentRegistry;
    ComponentRegistry::add<Ads>("Ads");
    ComponentRegistry::add<CarWheels>("CarWheels");
    ComponentRegistry::add<CityScenery>("CityScenery");
    ComponentRegistry::add<CountryFlag>("CountryFlag");
    ComponentRegistry::add<DailyRewardClaim>("DailyRewardClaim");
    ComponentRegistry::add<EnemyNewAI>("EnemyNewAI");
    ComponentRegistry::add<FightRooster>("FightRooster");
    ComponentRegistry::add<FightRoosterInput>("FightRoosterInput");
    ComponentRegistry::add<GamePlayFighting>("GamePlayFighting");
    ComponentRegistry::add<HitEffect>("HitEffect");
    ComponentRegistry::add<KeyButton>("KeyButton");
    ComponentRegistry::add<KickingFoot>("KickingFoot");
    ComponentRegistry::add<PlayerRoosterSelection>("PlayerRoosterSelection");
    ComponentRegistry::add<LevelSelection>("LevelSelection");
    ComponentRegistry::add<MainMenu>("MainMenu");
    ComponentRegistry::add<MainScript>("MainScript");
    ComponentRegistry::add<Minimap>("Minimap");
    ComponentRegistry::add<MinimapMarker>("MinimapMarker");
    ComponentRegistry::add<PlayerCar>("PlayerCar");
    ComponentRegistry::add<PowerUpRotation>("PowerUpRotation");
    ComponentRegistry::add<ShownEvents>("ShownEvents");
    ComponentRegistry::add<SettingsPanel>("SettingsPanel");
    ComponentRegistry::add<ShopTile>("ShopTile");
    ComponentRegistry::add<RoosterAnimation>("RoosterAnimation");
    ComponentRegistry::add<Splash>("Splash");
    ComponentRegistry::add<Typingtext>("Typingtext");
}

// Of the classes registered above, only MainScript is reset here; another one that gains
// class-wide state has to be added to this call.
void resetGameScreenState() { MainScript::resetClassWide(); }

}  // namespace game
