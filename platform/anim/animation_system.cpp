#include "platform/anim/animation_system.hpp"

#include <algorithm>
#include <optional>

#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/threads/threads.hpp"

namespace platform {

void AnimationSystem::add(Animator& animator) {
    const auto [at, added] = slots_.try_emplace(&animator, animators_.size());
    // A slot left by a gone animator at the same address does not count.
    if (!added && at->second < animators_.size() && animators_[at->second] == &animator)
        return;
    at->second = animators_.size();
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    const auto at = slots_.find(&animator);
    if (at == slots_.end()) return;
    // Emptied rather than erased: this may run from a callback in the middle of a step.
    if (at->second < animators_.size() && animators_[at->second] == &animator)
        animators_[at->second] = nullptr;
    slots_.erase(at);
}

void AnimationSystem::dropRemoved() {
    const auto firstEmpty = std::find(animators_.begin(), animators_.end(), nullptr);
    if (firstEmpty == animators_.end()) return;
    const auto from = static_cast<std::size_t>(firstEmpty - animators_.begin());
    std::erase(animators_, nullptr);
    for (std::size_t i = from; i < animators_.size(); ++i)
        if (const auto at = slots_.find(animators_[i]); at != slots_.end()) at->second = i;
}

std::size_t AnimationSystem::animatorCount() const {
    return animators_.size() -
           static_cast<std::size_t>(std::count(animators_.begin(), animators_.end(), nullptr));
}

void AnimationSystem::physicsStep(float fixedDeltaTime) {
    // Animators added by a callback join at the next step.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (a && a->updateMode() == AnimatorUpdateMode::AnimatePhysics)
            step(*a, fixedDeltaTime, false);
    }
}

namespace {

// The time an animator of the frame's animation step advances by; null for those that
// animate with physics.
std::optional<float> frameDeltaTime(const Animator& animator, float deltaTime, float unscaled) {
    switch (animator.updateMode()) {
        case AnimatorUpdateMode::Normal:
            return deltaTime;
        case AnimatorUpdateMode::UnscaledTime:
            return unscaled;
        case AnimatorUpdateMode::AnimatePhysics:
            break;
    }
    return std::nullopt;
}

bool steps(const Animator& animator) {
    return animator.isActiveAndEnabled() && animator.runtimeAnimatorController();
}

// Animators per range of the evaluation ahead: each is a few hundred nanoseconds.
constexpr int AheadGrain = 64;

}  // namespace

void AnimationSystem::animate(float deltaTime) {
    const float unscaled = world().time().unscaledDeltaTime;
    const std::size_t n = animators_.size();
    // One thread gains nothing from evaluating ahead: each animator evaluates in its turn.
    const bool ahead = n >= evaluateAheadFrom_ && Threads::count() > 1;
    if (ahead) evaluateAhead(n, deltaTime, unscaled);
    // The observable part, in animator order: behaviours, root motion and its callbacks. An
    // animator whose inputs a callback changed since it was evaluated ahead evaluates again.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        if (const auto dt = frameDeltaTime(*a, deltaTime, unscaled)) step(*a, *dt, ahead);
    }
    dropRemoved();
}

void AnimationSystem::evaluateAhead(std::size_t count, float deltaTime, float unscaled) {
    Threads::forRanges(
        static_cast<int>(count),
        [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                Animator* a = animators_[static_cast<std::size_t>(i)];
                if (!a) continue;
                const auto dt = frameDeltaTime(*a, deltaTime, unscaled);
                if (!dt || !steps(*a))
                    a->forgetEvaluatedAhead();
                else if (a->evaluateAhead(*dt))
                    world().prepareAnimatorMove(a->gameObject(), *a);
            }
        },
        AheadGrain);
}

void AnimationSystem::step(Animator& animator, float deltaTime, bool ahead) {
    if (!steps(animator)) return;
    // Only an evaluation of its own can call state behaviours, which may destroy the
    // animator; one taken from ahead called none.
    if (!ahead || !animator.takeEvaluatedAhead(deltaTime)) {
        Ref<Animator> alive(animator);
        animator.update(deltaTime);
        if (!alive) return;
    }
    // With no handler called, nothing since the evaluation could have destroyed it.
    const bool handled = world().deliverAnimatorMove(animator.gameObject());
    if (!handled && animator.applyRootMotion()) animator.applyBuiltinRootMotion();
}

}  // namespace platform
