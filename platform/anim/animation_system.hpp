#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/world_service.hpp"

namespace platform {

class Animator;

// Steps every enabled Animator of the world: in the frame's animation step (or each physics
// step, for those that animate with physics) it evaluates the controller, then offers the
// root motion to the object's onAnimatorMove; when no component takes it and the animator
// applies root motion, the transform is moved.
class AnimationSystem : public WorldService {
public:
    explicit AnimationSystem(World& world) : WorldService(world) {}

    void add(Animator& animator);
    void remove(Animator& animator);
    std::size_t animatorCount() const;

    void physicsStep(float fixedDeltaTime) override;
    void animate(float deltaTime) override;

    // How many animators it takes for the frame's step to evaluate them ahead on the engine's
    // threads. Fewer stay in the cache of the one core that steps them, which then evaluates
    // each in its turn faster than it could gather what the other cores evaluated.
    static constexpr std::size_t DefaultEvaluateAheadFrom = 6000;
    void setEvaluateAheadFrom(std::size_t animators) { evaluateAheadFrom_ = animators; }

private:
    // Evaluates ahead, on every thread, each animator the frame's animation step will step,
    // and offers each evaluation to its object's onAnimatorMove handlers to prepare for.
    void evaluateAhead(std::size_t count, float deltaTime, float unscaledDeltaTime);
    // ahead: the evaluation made ahead may be taken.
    void step(Animator& animator, float deltaTime, bool ahead);
    // Erases the emptied slots, keeping the order, and moves the index with them.
    void dropRemoved();

    // In the order they were added. An animator leaves at its onDestroy (remove empties its
    // slot), so no gone one is ever read, and the steps read no handle's liveness.
    std::vector<Animator*> animators_;
    // Where each added animator is in animators_, so adding and removing cost no scan.
    std::unordered_map<const Animator*, std::size_t> slots_;
    std::size_t evaluateAheadFrom_ = DefaultEvaluateAheadFrom;
};

}  // namespace platform
