#pragma once

#include "platform/anim/animator_state_info.hpp"

namespace platform {

class Animator;

// Logic attached to controller states by type name (see StateBehaviourRegistry). Each
// Animator gets its own instance per state. A state is entered when a transition into it
// starts and left when the transition out of it ends.
class StateBehaviour {
public:
    StateBehaviour() = default;
    StateBehaviour(const StateBehaviour&) = delete;
    StateBehaviour& operator=(const StateBehaviour&) = delete;
    virtual ~StateBehaviour() = default;

    virtual void onStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    virtual void onStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layerIndex*/) {}
};

}  // namespace platform
