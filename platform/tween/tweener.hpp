#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/core/world_service.hpp"
#include "platform/tween/easing.hpp"

namespace platform {

class Component;
class GameObject;
class Graphic;

using TweenId = std::uint64_t;

struct TweenOptions {
    float delay = 0.0f;  // seconds before the change begins; the start value is read then
    Easing easing = Easing::Linear;
    bool unscaledTime = false;  // runs on real time, also while the game is paused
};

// Fades, scales and delays of interface elements, driven by the frame loop's game time
// (after the components' update). Each tween keeps the time it began and seeks its curve to
// the elapsed milliseconds, so long tweens do not drift. A tween whose target is destroyed
// ends quietly; a cancelled one stops where it is. Neither runs its completion call.
class Tweener : public WorldService {
public:
    explicit Tweener(World& world);
    ~Tweener() override;

    // The graphic's alpha goes to `alpha` over `duration` seconds.
    TweenId fadeAlpha(Graphic& target, float alpha, float duration,
                      const TweenOptions& options = {});
    // The object's local scale goes to `scale` over `duration` seconds.
    TweenId scaleTo(GameObject& target, const Vector3& scale, float duration,
                    const TweenOptions& options = {});
    // Calls target's operation by name after `delay` seconds.
    TweenId delayedCall(float delay, Component& target, std::string operation,
                        bool unscaledTime = false);
    // When the tween completes, target's operation runs by name.
    void onComplete(TweenId id, Component& target, std::string operation);

    void cancel(TweenId id);
    // Every tween of the object or of one of its components.
    void cancel(const GameObject& target);
    bool isRunning(TweenId id) const;
    bool isTweening(const GameObject& target) const;
    std::size_t runningCount() const;

    void afterUpdate(float deltaTime) override;

private:
    struct Tween;

    Tween& add(std::unique_ptr<Tween> tween, float duration, const TweenOptions& options);
    Tween* find(TweenId id) const;
    double now(bool unscaled) const;
    void advance(Tween& tween);

    std::vector<std::unique_ptr<Tween>> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace platform
