#include "game/game_core_types.hpp"

#include "game/ad_manager.hpp"
#include "game/static_variables.hpp"
#include "game/timer.hpp"
#include "platform/core/component_registry.hpp"

namespace game {

void registerGameCoreTypes() {
    using platform::ComponentRegistry;
    ComponentRegistry::add<AdManager>("AdManager");
}

void resetGameCoreState() {
    StaticVariables::resetClassWide();
    Timer::resetClassWide();
    AdManager::resetClassWide();
}

}  // namespace game
