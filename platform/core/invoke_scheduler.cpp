/*
 * Delayed calls sit in one vector ordered by id, with a list of ids per target beside it, and run
 * once game time reaches them. Cancelling only sets a flag; runDue erases flagged calls after its
 * loop, so no index shifts while callbacks run. Ids link the two containers because positions and
 * addresses in the vector change as it grows and shrinks.
 */
#include "platform/core/invoke_scheduler.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/component.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace platform {

// A negative delay counts as zero. A name the target does not know is logged and nothing is
// queued.
void InvokeScheduler::schedule(Component& target, const std::string& name, float delay,
                               float repeatRate) {
    if (!target.hasOperation(name)) {
        Debug::logError("Trying to Invoke method: " + target.gameObject().name() + "." + name +
                        " couldn't be called.");
        return;
    }
    const std::uint64_t id = nextId_++;
    calls_.push_back({id, &target, target.liveness(), name, time_.time + std::max(0.0f, delay),
                      repeatRate, false});
    byTarget_[&target].push_back(id);
}

// The pointer lasts only until calls_ next grows or is erased from.
InvokeScheduler::Call* InvokeScheduler::find(std::uint64_t id) {
    return const_cast<Call*>(std::as_const(*this).find(id));
}

const InvokeScheduler::Call* InvokeScheduler::find(std::uint64_t id) const {
    // Binary search works because ids only rise, new calls go to the end and erasing keeps the
    // order.
    const auto at = std::lower_bound(calls_.begin(), calls_.end(), id,
                                     [](const Call& c, std::uint64_t wanted) { return c.id < wanted; });
    return at != calls_.end() && at->id == id ? &*at : nullptr;
}

void InvokeScheduler::cancel(const Component& target) {
    const auto found = byTarget_.find(&target);
    if (found == byTarget_.end()) return;
    for (const std::uint64_t id : found->second)
        if (Call* c = find(id)) c->cancelled = true;
}

void InvokeScheduler::cancel(const Component& target, const std::string& name) {
    const auto found = byTarget_.find(&target);
    if (found == byTarget_.end()) return;
    for (const std::uint64_t id : found->second)
        if (Call* c = find(id); c && c->name == name) c->cancelled = true;
}

bool InvokeScheduler::pending(const Component& target, const std::string& name) const {
    const auto found = byTarget_.find(&target);
    if (found == byTarget_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](std::uint64_t id) {
        const Call* c = find(id);
        return c && !c->cancelled && c->name == name && !c->life.expired();
    });
}

void InvokeScheduler::runDue() {
    // Calls scheduled by a callback land past n and wait for the next runDue, even with no delay.
    std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].life.expired()) {
            calls_[i].cancelled = true;
            continue;
        }
        if (time_.time < calls_[i].at - kTimeTolerance) continue;
        Component* target = calls_[i].target;
        std::string name = calls_[i].name;  // the call may schedule more and move the vector
        // The entry is updated before the call, so a callback can cancel its own repetition and an
        // exception cannot leave it due again unchanged. A repeat runs at most once per pass: due
        // at 1.0 with rate 0.5 and time 2.2, it runs now and is next due at 1.5, so the following
        // pass runs it again. The floor keeps a zero rate moving forward.
        if (calls_[i].repeatRate >= 0.0f)
            calls_[i].at += std::max(calls_[i].repeatRate, 1e-4f);
        else
            calls_[i].cancelled = true;
        try {
            target->callByName(name);
        } catch (const std::exception& e) {
            Debug::logException(e);
        }
    }
    std::vector<const Component*> targets;
    // These targets may already be destroyed; their addresses serve only as map keys.
    for (const Call& c : calls_)
        if (c.cancelled) targets.push_back(c.target);
    if (targets.empty()) return;
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    for (const Component* target : targets) {
        const auto found = byTarget_.find(target);
        if (found == byTarget_.end()) continue;
        // Must follow the erase from calls_: an id that find no longer resolves is a finished one.
        std::erase_if(found->second, [this](std::uint64_t id) { return !find(id); });
        if (found->second.empty()) byTarget_.erase(found);
    }
}

}  // namespace platform
