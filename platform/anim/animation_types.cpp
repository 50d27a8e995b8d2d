/*
 * Puts the Animator component in the component registry under the name "Animator".
 */
#include "platform/anim/animation_types.hpp"

#include "platform/anim/animator.hpp"
#include "platform/core/component_registry.hpp"

namespace platform {

void registerAnimationTypes() { ComponentRegistry::add<Animator>("Animator"); }

}  // namespace platform
