/*
 * Ties component names to the classes they create, and puts shared static state back to its
 * starting values. Both functions are called from game/class_wide.cpp, after the platform's own
 * registration and reset.
 */
#include "game/game_core_types.hpp"

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/level_end/counter.hpp"
#include "game/audio_cameras/fading_message.hpp"
#include "game/menus/filling_baar.hpp"
#include "game/level_end/game_over_script.hpp"
#include "game/city/player.hpp"
#include "game/city/player_movement.hpp"
#include "game/audio_cameras/real_camera.hpp"
#include "game/audio_cameras/rotate.hpp"
#include "game/audio_cameras/smooth_follow_cs.hpp"
#include "game/level_end/spin.hpp"
#include "game/state/static_variables.hpp"
#include "game/city/timer.hpp"
#include "platform/core/component_registry.hpp"

namespace game {

void registerGameCoreTypes() {
    using platform::ComponentRegistry;
    // The string is the name a type is registered under, separate from the class name in the code,
    // so renaming a class need not change it.
    ComponentRegistry::add<AdManager>("AdManager");
    ComponentRegistry::add<AudioScript>("AudioScript");
    ComponentRegistry::add<Counter>("Counter");
    ComponentRegistry::add<FadingMessage>("FadingMessage");
    ComponentRegistry::add<FillingBaar>("FillingBaar");
    ComponentRegistry::add<GameOverScript>("GameOverScript");
    ComponentRegistry::add<Player>("Player");
    ComponentRegistry::add<PlayerMovement>("PlayerMovement");
    ComponentRegistry::add<RealCamera>("RealCamera");
    ComponentRegistry::add<Rotate>("Rotate");
    ComponentRegistry::add<SmoothFollowCS>("SmoothFollowCS");
    ComponentRegistry::add<Spin>("Spin");
    ComponentRegistry::add<Timer>("Timer");
}

// Static members outlive scenes and components, so they need this explicit reset; Timer, for
// example, goes back to its full 120 seconds.
void resetGameCoreState() {
    StaticVariables::resetClassWide();
    Timer::resetClassWide();
    AdManager::resetClassWide();
    Counter::resetClassWide();
}

}  // namespace game
