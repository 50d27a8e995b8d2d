#pragma once

#include "platform/anim/state_behaviour.hpp"

namespace crowd {

// On the interaction states of the citizens' controller: leaving such a state clears the
// interaction flags, so the next interaction starts from a clean pose.
class ResetVariablesInteraction : public platform::StateBehaviour {
  public:
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                     int layerIndex) override;
};

}  // namespace crowd
