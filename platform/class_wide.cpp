/*
 * Brings the engine's class-wide state back to its starting values and fills the component
 * registry with the engine's own types. The two functions are independent lists of calls: one runs
 * each class's resetClassWide, the other each area's registration function.
 */
#include "platform/class_wide.hpp"

#include "platform/ads/ad_types.hpp"
#include "platform/anim/animation_types.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/settings_overrides.hpp"
#include "platform/input/input.hpp"
#include "platform/models/street_model_registry.hpp"
#include "platform/nav/agent_crowd.hpp"
#include "platform/nav/navigation_types.hpp"
#include "platform/physics/physics.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/display_settings.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/render/render_types.hpp"
#include "platform/rewards/daily_reward.hpp"
#include "platform/terrain/terrain_types.hpp"
#include "platform/ui/ui_types.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace platform {

// Debug goes first, so a message logged by a later reset would land in the fresh capture instead
// of being wiped. The component registry is not in this list, so registered types stay. A class
// that gains class-wide state needs its own line here, or its values carry over from one test to
// the next.
void resetClassWideState() {
    Debug::resetClassWide();
    Random::resetClassWide();
    Layers::resetClassWide();
    Resources::resetClassWide();
    SettingsOverrides::resetClassWide();
    Application::resetClassWide();
    Prefs::resetClassWide();
    Input::resetClassWide();
    AudioListener::resetClassWide();
    QualitySettings::resetClassWide();
    DisplaySettings::resetClassWide();
    ModelLibrary::resetClassWide();
    DailyReward::resetClassWide();
    AgentCrowd::resetClassWide();
}

void registerComponentTypes() {
    registerAnimationTypes();
    registerNavigationTypes();
    registerPhysicsTypes();
    registerUiTypes();
    registerAudioTypes();
    registerRenderTypes();
    registerTerrainTypes();
    ads::registerAdTypes();
    registerVehicleTypes();
    registerRewardTypes();
    registerStreetModels();
}

}  // namespace platform
