#pragma once

namespace platform {

// Registers the animation component types (Animator) with the ComponentRegistry.
void registerAnimationTypes();

}  // namespace platform
