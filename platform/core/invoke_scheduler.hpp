#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
struct Time;

// Calls of a component's named operations after a delay, once or repeatedly (game time).
class InvokeScheduler {
public:
    explicit InvokeScheduler(const Time& time) : time_(time) {}

    void schedule(Component& target, const std::string& name, float delay, float repeatRate);
    void cancel(const Component& target);
    void cancel(const Component& target, const std::string& name);
    bool pending(const Component& target, const std::string& name) const;

    // Runs every call that is due, in the order they were scheduled.
    void runDue();

private:
    struct Call {
        Component* target;
        std::weak_ptr<const void> life;
        std::string name;
        double at;
        float repeatRate;  // < 0: once
        bool cancelled;
    };
    const Time& time_;
    std::vector<Call> calls_;
};

}  // namespace platform
