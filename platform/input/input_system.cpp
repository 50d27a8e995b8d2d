/*
 * Pulls one snapshot per frame from the provider into the static Input, and empties Input again on
 * destruction.
 */
#include "platform/input/input_system.hpp"

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_provider.hpp"

namespace platform {

InputSystem::~InputSystem() { Input::clear(); }

void InputSystem::beginFrame(float /*deltaTime*/) {
    Input::beginFrame(provider_ ? provider_->sample(world().time().frameCount) : InputState{});
}

}  // namespace platform
