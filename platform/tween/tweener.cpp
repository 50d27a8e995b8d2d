/*
 * Runs fades, scalings and delayed calls, moving each forward once per frame. The public starters
 * fill in a Tween and pass it to add(), which stamps its start time and builds its curve;
 * afterUpdate() then has advance() compute its state from the time elapsed since that stamp.
 * Cancelling or finishing only marks a tween done, and the list is swept at the end of
 * afterUpdate(), so tweens stay in place while operations run.
 */
#include "platform/tween/tweener.hpp"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/graphic.hpp"

namespace platform {

namespace {

// tweeny keeps a point's duration in 16 bits of milliseconds; longer tweens seek a curve of
// this length in proportion.
constexpr std::int64_t kLongestCurveMs = 65535;
// At most 1e12 ms times 65535 is about 6.6e16, well inside a signed 64-bit integer.
constexpr double kLongestTween = 1.0e9;  // seconds

}  // namespace

// One entry of the list, for all three kinds; the fields of the other kinds keep their defaults.
// Targets are held through Ref and tested in advance() before use, as they may go away while the
// tween waits.
struct Tweener::Tween {
    enum class Kind { Alpha, Scale, Delay };

    TweenId id = 0;
    Kind kind = Kind::Delay;
    Ref<GameObject> object;  // the object the tween belongs to
    Ref<Graphic> graphic;    // Alpha
    Ref<Component> caller;   // Delay: whose operation runs
    std::string operation;
    float fromAlpha = 0.0f, toAlpha = 0.0f;
    Vector3 fromScale, toScale;
    double began = 0.0;
    double delay = 0.0;
    std::int64_t durationMs = 0;
    // Length of the tweeny curve: durationMs, or 65535 when that is longer.
    std::int64_t curveMs = 0;
    bool unscaled = false;
    bool started = false;
    bool done = false;
    tweeny::tween<float> curve;
    Ref<Component> completionTarget;
    std::string completionOperation;
};

Tweener::Tweener(World& world) : WorldService(world) {}
Tweener::~Tweener() = default;

// A tween must be measured on the clock it began on, so its unscaled flag is passed here both at
// the start and on each advance.
double Tweener::now(bool unscaled) const {
    const Time& t = world().time();
    return unscaled ? t.unscaledTime : t.time;
}

Tweener::Tween& Tweener::add(std::unique_ptr<Tween> tween, float duration,
                             const TweenOptions& options) {
    tween->id = nextId_++;
    tween->unscaled = options.unscaledTime;
    tween->began = now(options.unscaledTime);
    tween->delay = std::max(0.0f, options.delay);
    // Capped so the millisecond arithmetic stays exact in 64 bits.
    const double seconds = std::isfinite(duration)
                               ? std::clamp(static_cast<double>(duration), 0.0, kLongestTween)
                               : 0.0;
    tween->durationMs = std::llround(seconds * 1000.0);
    tween->curveMs = std::min(tween->durationMs, kLongestCurveMs);
    // A zero duration, which a negative or non-finite one also becomes, needs no curve: advance()
    // finishes such a tween before it would seek.
    if (tween->curveMs > 0) {
        tween->curve =
            tweeny::from(0.0f)
                .to(1.0f)
                .during(static_cast<std::uint16_t>(tween->curveMs))
                .via([easing = options.easing](float p, float, float) { return ease(easing, p); });
    }
    tweens_.push_back(std::move(tween));
    // The local pointer was moved from, so the tween is reached through the list.
    return *tweens_.back();
}

// Only the end value is stored; the start is read when the delay is over. Earlier fades of the
// same graphic keep running, and while both are active the one added last has the final word each
// frame.
TweenId Tweener::fadeAlpha(Graphic& target, float alpha, float duration,
                           const TweenOptions& options) {
    auto tween = std::make_unique<Tween>();
    tween->kind = Tween::Kind::Alpha;
    tween->object = &target.gameObject();
    tween->graphic = &target;
    tween->toAlpha = alpha;
    return add(std::move(tween), duration, options).id;
}

TweenId Tweener::scaleTo(GameObject& target, const Vector3& scale, float duration,
                         const TweenOptions& options) {
    auto tween = std::make_unique<Tween>();
    tween->kind = Tween::Kind::Scale;
    tween->object = &target;
    tween->toScale = scale;
    return add(std::move(tween), duration, options).id;
}

TweenId Tweener::delayedCall(float delay, Component& target, std::string operation,
                             bool unscaledTime) {
    auto tween = std::make_unique<Tween>();
    tween->kind = Tween::Kind::Delay;
    tween->object = &target.gameObject();
    tween->caller = &target;
    tween->operation = std::move(operation);
    TweenOptions options;
    options.delay = delay;
    options.unscaledTime = unscaledTime;
    // The wait is carried entirely by the delay; with a duration of 0 the tween finishes on the
    // first frame after it.
    return add(std::move(tween), 0.0f, options).id;
}

// A tween holds one completion call, so a second one replaces the first. An id that is finished,
// cancelled or unknown is ignored.
void Tweener::onComplete(TweenId id, Component& target, std::string operation) {
    if (Tween* t = find(id)) {
        t->completionTarget = &target;
        t->completionOperation = std::move(operation);
    }
}

Tweener::Tween* Tweener::find(TweenId id) const {
    // Tweens marked done stay listed until the sweep, so they have to be skipped here.
    for (const auto& t : tweens_)
        if (t->id == id && !t->done) return t.get();
    return nullptr;
}

void Tweener::cancel(TweenId id) {
    if (Tween* t = find(id)) t->done = true;
}

void Tweener::cancel(const GameObject& target) {
    // Delayed calls belong to the object of their component, so this stops them too. Cancelled
    // tweens do not run their completion call.
    for (auto& t : tweens_)
        if (t->object.get() == &target) t->done = true;
}

// True during the delay as well, before anything has changed.
bool Tweener::isRunning(TweenId id) const { return find(id) != nullptr; }

bool Tweener::isTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->done && t->object.get() == &target; });
}

std::size_t Tweener::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

void Tweener::afterUpdate(float /*deltaTime*/) {
    // Completion calls may start or cancel tweens; new ones wait for the next frame.
    const std::size_t count = tweens_.size();
    // Goes by index up to the old size, because an operation may add tweens and make the list
    // reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.done) advance(tween);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
}

void Tweener::advance(Tween& tween) {
    const bool targetGone = !tween.object || (tween.kind == Tween::Kind::Alpha && !tween.graphic) ||
                            (tween.kind == Tween::Kind::Delay && !tween.caller);
    // Ends quietly, without the completion call.
    if (targetGone) {
        tween.done = true;
        return;
    }
    const double elapsed = now(tween.unscaled) - tween.began;
    // The tiny allowance keeps rounding in the subtraction from holding a tween back one more
    // frame.
    if (elapsed + 1e-9 < tween.delay) return;
    if (!tween.started) {
        tween.started = true;
        // Read now and not when the tween was created, so changes made during the delay do not
        // cause a jump.
        if (tween.kind == Tween::Kind::Alpha) tween.fromAlpha = tween.graphic->alpha();
        if (tween.kind == Tween::Kind::Scale)
            tween.fromScale = tween.object->transform().localScale();
    }
    const std::int64_t localMs =
        std::max<std::int64_t>(0, std::llround((elapsed - tween.delay) * 1000.0));
    // Times are rounded to whole milliseconds: for 250 ms, 249.6 already counts as finished.
    const bool finished = localMs >= tween.durationMs;
    float progress = 1.0f;
    if (!finished) {
        // Not finished means durationMs is above localMs, hence never zero here. For 100 s, 50000
        // ms maps to 50000 * 65535 / 100000 = 32767, about half the curve.
        const std::int64_t curveAt = localMs * tween.curveMs / tween.durationMs;
        // The integer type selects tweeny's seek by milliseconds; a float would be taken as a
        // fraction of the curve. True suppresses tweeny's own callbacks.
        progress = tween.curve.seek(static_cast<std::int32_t>(curveAt), true);
    }
    switch (tween.kind) {
        case Tween::Kind::Alpha:
            // The last step writes the target value itself, free of interpolation error.
            tween.graphic->setAlpha(
                finished ? tween.toAlpha
                         : Mathf::lerpUnclamped(tween.fromAlpha, tween.toAlpha, progress));
            break;
        case Tween::Kind::Scale:
            tween.object->transform().setLocalScale(
                finished ? tween.toScale
                         : Vector3::lerpUnclamped(tween.fromScale, tween.toScale, progress));
            break;
        case Tween::Kind::Delay:
            break;
    }
    if (!finished) return;
    // Set before the calls, so an operation that asks isRunning() for this tween gets false.
    tween.done = true;
    if (tween.kind == Tween::Kind::Delay) tween.caller->callByName(tween.operation);
    // Runs after a delayed call's own operation, and tests the target only then because that
    // operation may have removed it.
    if (tween.completionTarget) tween.completionTarget->callByName(tween.completionOperation);
}

}  // namespace platform
