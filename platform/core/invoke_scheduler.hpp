#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
struct Time;

// Calls of a component's named operations after a delay, once or repeatedly (game time).
// Each target's calls are indexed, so cancelling one component's calls does not visit
// everyone's.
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
        std::uint64_t id;  // rises with scheduling: calls_ is sorted by it
        Component* target;
        std::weak_ptr<const void> life;
        std::string name;
        double at;
        float repeatRate;  // < 0: once
        bool cancelled;
    };
    Call* find(std::uint64_t id);
    const Call* find(std::uint64_t id) const;

    const Time& time_;
    std::vector<Call> calls_;  // in the order they were scheduled
    // Each target's calls still in calls_, by id.
    std::unordered_map<const Component*, std::vector<std::uint64_t>> byTarget_;
    std::uint64_t nextId_ = 0;
};

}  // namespace platform
