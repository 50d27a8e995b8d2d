#pragma once

#include <coroutine>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class RoutineScheduler;
struct RoutineState;

// A timed routine: a coroutine that runs on a component and waits with
//   co_await WaitForSeconds{s};  co_await WaitForSecondsRealtime{s};
//   co_await NextFrame{};        co_await EndOfFrame{};
//   co_await otherRoutine();     (starts it on the same component and waits for it)
//   co_await handle;             (waits for a routine already running, on any component)
// Start it with Component::startRoutine. It runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives the coroutine frame away (to the scheduler).
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Handle to a started routine; it can be waited on and asked whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

struct Routine::ChildAwaiter {
    Routine child;
    RoutineHandle started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this), {}};
}

// Resumes on the first frame whose game time is at or after now + seconds.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Like WaitForSeconds, on the real (unscaled) clock.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the per-frame step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after the late step.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

enum class RoutineWait { None, Seconds, Realtime, NextFrame, EndOfFrame, Routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0.0;
    int frameAsked = 0;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool done = false;
    bool executing = false;
    bool stopRequested = false;
};

// Runs the routines of one World. Routines are kept in start order, which is also the
// order in which those due in the same phase resume. Each owner's routines are indexed too,
// so stopping one component's routines does not visit everyone's; ended routines are
// dropped by the frame phases, or once they are half the list.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const struct Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stopAll(const Component& owner);
    void stop(const RoutineHandle& handle);

    // Frame phases.
    void resumeAfterUpdate();
    void resumeAtEndOfFrame();

    std::size_t runningCount() const;

    // Used by the awaiters.
    void waitSeconds(RoutineState& s, float seconds, bool realtime);
    void waitFrame(RoutineState& s);
    void waitEndOfFrame(RoutineState& s);
    void waitRoutine(RoutineState& s, const std::shared_ptr<RoutineState>& other);

private:
    void resume(const std::shared_ptr<RoutineState>& s);
    void finish(const std::shared_ptr<RoutineState>& s);
    void kill(const std::shared_ptr<RoutineState>& s);
    bool due(const RoutineState& s) const;
    void compact();
    // Compacts when the ended routines make up half the list: many stops cost linear time.
    void compactWhenWorthIt();

    const struct Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    // Each owner's routines in start order (those of routines_, ended ones until compaction).
    std::unordered_map<const Component*, std::vector<RoutineState*>> byOwner_;
    std::size_t ended_ = 0;  // ended routines still in routines_
    int depth_ = 0;
};

}  // namespace platform
