/*
 * Presents a base controller with some of its clips replaced, slot by slot. The constructor keeps
 * the original clips and a parallel list of replacements, where null means the slot is not
 * overridden; the lookups return the replacement if there is one and the original otherwise. Slots
 * are named after the original clips, even when replaced. With no usable base both lists stay
 * empty, so lookups find nothing.
 */
#include "platform/anim/animator_override_controller.hpp"

#include "platform/anim/animator_controller.hpp"
#include "platform/core/debug.hpp"

namespace platform {

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<const RuntimeAnimatorController> base)
    : base_(std::move(base)) {
    if (!base_ || !base_->controller()) {
        Debug::logError("Animator override: it needs a controller to override");
        name_ = "(override of nothing)";
        return;
    }
    name_ = base_->name() + " (override)";
    original_ = base_->controller()->clips();
    // This is a snapshot: later set calls on a base override are not seen here. With originals A,
    // B and base clips A, C, the loop leaves null, C.
    clips_ = base_->animationClips();
    // Slots the base already overrides count as overrides here too.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i] == original_[i]) clips_[i] = nullptr;
}

const AnimatorController* AnimatorOverrideController::controller() const {
    return base_ ? base_->controller() : nullptr;
}

const AnimationClip* AnimatorOverrideController::clip(std::size_t slot) const {
    if (slot >= original_.size()) return nullptr;
    return clips_[slot] ? clips_[slot].get() : original_[slot].get();
}

std::vector<std::shared_ptr<const AnimationClip>> AnimatorOverrideController::animationClips()
    const {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    out.reserve(original_.size());
    for (std::size_t i = 0; i < original_.size(); ++i)
        out.push_back(clips_[i] ? clips_[i] : original_[i]);
    return out;
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::get(std::string_view slot) const {
    for (std::size_t i = 0; i < original_.size(); ++i)
        if (original_[i]->name == slot) return clips_[i] ? clips_[i] : original_[i];
    return nullptr;
}

bool AnimatorOverrideController::set(std::string_view slot,
                                     std::shared_ptr<const AnimationClip> clip) {
    for (std::size_t i = 0; i < original_.size(); ++i) {
        if (original_[i]->name == slot) {
            // A null clip restores the original. The revision rises on every successful call, even
            // if the clip is the same.
            clips_[i] = std::move(clip);
            ++revision_;
            return true;
        }
    }
    Debug::logWarning("Animator override of \"" + (base_ ? base_->name() : std::string("nothing")) +
                      "\": there is no clip slot \"" + std::string(slot) + "\"");
    return false;
}

std::vector<std::string> AnimatorOverrideController::slotNames() const {
    std::vector<std::string> out;
    for (const auto& c : original_) out.push_back(c->name);
    return out;
}

// Includes replacements taken over from the base at construction.
int AnimatorOverrideController::overridesCount() const {
    int n = 0;
    for (const auto& c : clips_) n += c ? 1 : 0;
    return n;
}

}  // namespace platform
