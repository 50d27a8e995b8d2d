/*
 * Passes the class-wide reset on to the dispatcher and adds two components and one animator state
 * behaviour to the platform; the behaviour goes into its own registry, apart from the components.
 */
#include "crowd/locomotion/interaction_module.hpp"

#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/look_at.hpp"
#include "crowd/locomotion/reset_variables_interaction.hpp"
#include "platform/anim/state_behaviour_registry.hpp"
#include "platform/core/component_registry.hpp"

namespace crowd {

void resetInteractionClassWide() { Dispatcher::resetClassWide(); }

void registerInteractionTypes() {
    platform::ComponentRegistry::add<Dispatcher>("Dispatcher");
    platform::ComponentRegistry::add<LookAt>("LookAt");
    platform::StateBehaviourRegistry::add<ResetVariablesInteraction>("ResetVariablesInteraction");
}

}  // namespace crowd
