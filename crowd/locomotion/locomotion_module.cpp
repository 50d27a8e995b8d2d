/*
 * Enters the four locomotion components in the registry; the strings are the keys scene files look
 * them up by, so renaming a class must leave its string unchanged.
 */
#include "crowd/locomotion/locomotion_module.hpp"

#include "crowd/locomotion/body_pose.hpp"
#include "crowd/locomotion/gait.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "platform/core/component_registry.hpp"

namespace crowd {

void registerLocomotionTypes() {
    platform::ComponentRegistry::add<Navigation>("Navigation");
    platform::ComponentRegistry::add<WalkerAI>("WalkerAI");
    platform::ComponentRegistry::add<Gait>("Gait");
    platform::ComponentRegistry::add<BodyPose>("BodyPose");
}

}  // namespace crowd
