#include "platform/core/invoke_scheduler.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace platform {

// Frame times add up in floats: a call due at 0.8 s must not slip a frame at 0.79999.
constexpr double kTimeTolerance = 1e-5;

void InvokeScheduler::schedule(Component& target, const std::string& name, float delay,
                               float repeatRate) {
    if (!target.hasOperation(name)) {
        Debug::logError("Trying to Invoke method: " + target.gameObject().name() + "." + name +
                        " couldn't be called.");
        return;
    }
    calls_.push_back({&target, target.liveness(), name, time_.time + std::max(0.0f, delay),
                      repeatRate, false});
}

void InvokeScheduler::cancel(const Component& target) {
    for (auto& c : calls_)
        if (c.target == &target) c.cancelled = true;
}

void InvokeScheduler::cancel(const Component& target, const std::string& name) {
    for (auto& c : calls_)
        if (c.target == &target && c.name == name) c.cancelled = true;
}

bool InvokeScheduler::pending(const Component& target, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.target == &target && c.name == name && !c.life.expired();
    });
}

void InvokeScheduler::runDue() {
    std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].life.expired()) {
            calls_[i].cancelled = true;
            continue;
        }
        if (time_.time < calls_[i].at - kTimeTolerance) continue;
        Component* target = calls_[i].target;
        std::string name = calls_[i].name;  // the call may schedule more and move the vector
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
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

}  // namespace platform
