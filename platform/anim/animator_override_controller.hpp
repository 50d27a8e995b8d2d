#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/runtime_animator_controller.hpp"

namespace platform {

// A controller with some of its clips swapped. Each clip slot is named after the controller's
// own clip ("state1", "state9"); an Animator running the override plays the slot's clip
// wherever the controller plays the original. Changes show in the next evaluation.
class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    // Overrides `base` (a controller, or another override whose swaps it starts from).
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base);

    const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const {
        return base_;
    }

    // The clip in a slot: the override if one is set, else the original; null for an
    // unknown slot.
    std::shared_ptr<const AnimationClip> get(std::string_view slot) const;
    // Puts a clip in a slot; null restores the original. An unknown slot is logged and
    // changes nothing (result false).
    bool set(std::string_view slot, std::shared_ptr<const AnimationClip> clip);
    std::vector<std::string> slotNames() const;
    int overridesCount() const;

    const AnimatorController* controller() const override;
    const AnimationClip* clip(std::size_t slot) const override;
    std::vector<std::shared_ptr<const AnimationClip>> animationClips() const override;
    const std::string& name() const override { return name_; }
    unsigned revision() const override { return revision_; }

private:
    std::shared_ptr<const RuntimeAnimatorController> base_;
    std::string name_;
    std::vector<std::shared_ptr<const AnimationClip>> original_;  // slot by slot
    std::vector<std::shared_ptr<const AnimationClip>> clips_;     // null: the original plays
    unsigned revision_ = 0;
};

}  // namespace platform
