/*
 * Connects the type names written in scene files with the component classes of the shared core,
 * and clears the state that some of those classes keep class-wide.
 */
#include "game/game_core_types.hpp"

#include "game/ad_manager.hpp"
#include "game/audio_script.hpp"
#include "game/counter.hpp"
#include "game/fading_message.hpp"
#include "game/filling_baar.hpp"
#include "game/game_over_script.hpp"
#include "game/player.hpp"
#include "game/player_movement.hpp"
#include "game/real_camera.hpp"
#include "game/rotate.hpp"
#include "game/smooth_follow_cs.hpp"
#include "game/spin.hpp"
#include "game/static_variables.hpp"
#include "game/timer.hpp"
#include "platform/core/component_registry.hpp"

namespace game {

void registerGameCoreTypes() {
    using platform::ComponentRegistry;
    // The string is what a scene file is matched against, so a renamed class has to keep its
    // string or existing scenes no longer find it.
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

// Each class clears its own statics; one that gains class-wide state has to be added here by hand.
void resetGameCoreState() {
    StaticVariables::resetClassWide();
    Timer::resetClassWide();
    AdManager::resetClassWide();
    Counter::resetClassWide();
}

}  // namespace game
