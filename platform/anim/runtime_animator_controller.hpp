#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.hpp"

namespace platform {

class AnimatorController;

// What an Animator runs: a controller asset, or an override of one that swaps some of its
// clips. Clip slots are the controller's own clips, by index.
class RuntimeAnimatorController {
public:
    RuntimeAnimatorController() = default;
    RuntimeAnimatorController(const RuntimeAnimatorController&) = delete;
    RuntimeAnimatorController& operator=(const RuntimeAnimatorController&) = delete;
    virtual ~RuntimeAnimatorController() = default;

    // The state machines, parameters and original clips; null for an override of nothing.
    virtual const AnimatorController* controller() const = 0;
    // The clip that plays in a slot; null for an index out of range.
    virtual const AnimationClip* clip(std::size_t slot) const = 0;
    // The clips that play, slot by slot.
    virtual std::vector<std::shared_ptr<const AnimationClip>> animationClips() const = 0;
    virtual const std::string& name() const = 0;
    // Changes whenever a slot changes the clip it plays.
    virtual unsigned revision() const { return 0; }
};

}  // namespace platform
