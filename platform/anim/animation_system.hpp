#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.hpp"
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

private:
    void step(Animator& animator, float deltaTime);
    // Erases the emptied slots, keeping the order, and moves the index with them.
    void dropRemoved();

    std::vector<Ref<Animator>> animators_;  // in the order they were added
    // Where each added animator is in animators_, so adding and removing cost no scan.
    std::unordered_map<const Animator*, std::size_t> slots_;
};

}  // namespace platform
