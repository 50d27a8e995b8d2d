/*
 * Drives coroutines as timed routines. start() takes over the coroutine frame and runs it to its
 * first wait; each awaiter then records in the RoutineState what the routine waits for. The two
 * frame passes resume timed and frame waits, while a routine waiting for another is resumed when
 * that one ends. Ended routines stay listed, marked done, until compact() drops them, because the
 * passes and stopAll walk the lists by index while routines run.
 */
#include "platform/core/routine.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/debug.hpp"
#include "platform/core/time.hpp"

namespace platform {

// The exception goes no further than the log. The coroutine then reaches its final suspend point,
// so the routine finishes as usual and its waiters resume.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::logException(e);
    } catch (...) {
        Debug::logException("unknown exception in a routine");
    }
}

bool RoutineHandle::running() const { return state_ && !state_->done; }

void RoutineHandle::await_suspend(Routine::Handle waiter) {
    RoutineState& self = *waiter.promise().state;
    self.scheduler->waitRoutine(self, state_);
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle waiter) {
    RoutineState& self = *waiter.promise().state;
    // The child runs to its first wait inside this call, while the parent still counts as
    // executing. If the child stops its owner's routines, the parent is only flagged, so this
    // awaiter, which lives in the parent's frame, survives.
    started = self.scheduler->start(*self.owner, std::move(child));
    if (!started.running()) return false;  // finished without waiting: carry on at once
    self.scheduler->waitRoutine(self, started.state());
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.scheduler->waitSeconds(s, seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.scheduler->waitSeconds(s, seconds, true);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.scheduler->waitFrame(s);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.scheduler->waitEndOfFrame(s);
}

// Waiters aren't resumed here. A RoutineHandle that outlives the scheduler keeps its state and
// finds it done.
RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        if (!s->done) kill(s);
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.release();
    s->scheduler = this;
    s->owner = &owner;
    // Must be set before the first resume, since the awaiters reach the scheduler through the
    // promise.
    s->handle.promise().state = s.get();
    s->frameAsked = time_.frameCount;
    routines_.push_back(s);
    byOwner_[&owner].push_back(s.get());
    resume(s);
    return RoutineHandle{s};
}

void RoutineScheduler::waitSeconds(RoutineState& s, float seconds, bool realtime) {
    s.wait = realtime ? RoutineWait::Realtime : RoutineWait::Seconds;
    s.resumeAt = (realtime ? time_.realtimeSinceStartup : time_.time) + static_cast<double>(seconds);
    s.frameAsked = time_.frameCount;
}

void RoutineScheduler::waitFrame(RoutineState& s) {
    s.wait = RoutineWait::NextFrame;
    s.frameAsked = time_.frameCount;
}

void RoutineScheduler::waitEndOfFrame(RoutineState& s) {
    s.wait = RoutineWait::EndOfFrame;
    s.frameAsked = time_.frameCount;
}

void RoutineScheduler::waitRoutine(RoutineState& s, const std::shared_ptr<RoutineState>& other) {
    // The waiter holds its target strongly, the target holds its waiters weakly, so the two never
    // keep each other alive.
    s.wait = RoutineWait::Routine;
    s.awaited = other;
    other->waiters.push_back(s.weak_from_this());
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    // Cleared before running, because the coroutine sets its next wait while it suspends. Callers
    // pass their own shared_ptr, not an element of routines_, which may reallocate if the routine
    // starts another.
    s->wait = RoutineWait::None;
    s->awaited.reset();
    s->executing = true;
    ++depth_;
    s->handle.resume();
    --depth_;
    s->executing = false;
    if (s->handle.done())
        finish(s);
    else if (s->stopRequested)
        kill(s);
}

void RoutineScheduler::finish(const std::shared_ptr<RoutineState>& s) {
    kill(s);
    // A waiter resumes the moment what it waits for is over.
    auto waiters = std::move(s->waiters);
    // An entry can be stale: a waiter killed meanwhile has dropped `awaited`, so both its done
    // flag and its target are checked.
    for (auto& w : waiters)
        if (auto waiter = w.lock(); waiter && !waiter->done && waiter->awaited == s) resume(waiter);
}

void RoutineScheduler::kill(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    if (s->executing) {  // it is on the stack: end it when it next suspends
        s->stopRequested = true;
        return;
    }
    // Marked done before the frame is destroyed: destructors of the coroutine's locals run there,
    // and a nested kill() must return at once. A child this routine was waiting for has its own
    // state and isn't destroyed with it.
    s->done = true;
    ++ended_;
    s->handle.destroy();
    s->handle = {};
    s->awaited.reset();
}

void RoutineScheduler::stopAll(const Component& owner) {
    const auto found = byOwner_.find(&owner);
    if (found == byOwner_.end()) return;
    // Not compacted meanwhile (no compaction runs below depth 0 or before the end), so the
    // list stays; a waiter resumed here may start more routines on the owner, which end too.
    std::vector<RoutineState*>& mine = found->second;
    bool stopped = false;
    // The size is read again each round, since the list can grow during the loop.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (mine[i]->done) continue;
        stopped = true;
        auto s = mine[i]->shared_from_this();
        kill(s);
        // Still false if the routine is executing, as when it stops its own owner; it then ends at
        // its next suspension.
        if (s->done) {
            auto waiters = std::move(s->waiters);
            for (auto& w : waiters)
                if (auto waiter = w.lock(); waiter && !waiter->done && waiter->awaited == s)
                    resume(waiter);
        }
    }
    if (stopped) compactWhenWorthIt();
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    if (auto s = handle.state(); s && !s->done) kill(s);
    compactWhenWorthIt();
}

bool RoutineScheduler::due(const RoutineState& s) const {
    // A wait asked for in frame 10 is due in frame 11 at the earliest, even for zero seconds. The
    // tolerance accepts a clock that is a hair short of resumeAt.
    if (s.done || s.executing) return false;
    switch (s.wait) {
        case RoutineWait::NextFrame: return time_.frameCount > s.frameAsked;
        case RoutineWait::Seconds:
            return time_.frameCount > s.frameAsked && time_.time >= s.resumeAt - kTimeTolerance;
        case RoutineWait::Realtime:
            return time_.frameCount > s.frameAsked &&
                   time_.realtimeSinceStartup >= s.resumeAt - kTimeTolerance;
        // End-of-frame waits and waits for another routine are resumed elsewhere.
        default: return false;
    }
}

void RoutineScheduler::resumeAfterUpdate() {
    // Routines started during this pass first run when started; they are not revisited.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!due(*routines_[i])) continue;
        // The copy keeps the state alive and the reference valid if routines_ reallocates during
        // resume().
        auto s = routines_[i];
        resume(s);
    }
    compact();
}

void RoutineScheduler::resumeAtEndOfFrame() {
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineState& waiting = *routines_[i];
        // There is no frame check, so a wait asked for earlier in this frame is met now. A routine
        // that asks again during the pass has had its turn and waits for the next one.
        if (waiting.done || waiting.executing || waiting.wait != RoutineWait::EndOfFrame) continue;
        auto s = routines_[i];
        resume(s);
    }
    compact();
}

void RoutineScheduler::compact() {
    // At a depth above 0 a caller further up may be walking these lists by index, so nothing may
    // shift.
    if (depth_ > 0 || ended_ == 0) return;
    std::vector<const Component*> owners;
    for (const auto& s : routines_)
        if (s->done) owners.push_back(s->owner);
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    // byOwner_ holds raw pointers, so it is cleaned before routines_ releases the states they
    // point to.
    for (const Component* owner : owners) {
        const auto found = byOwner_.find(owner);
        if (found == byOwner_.end()) continue;
        std::erase_if(found->second, [](const RoutineState* s) { return s->done; });
        if (found->second.empty()) byOwner_.erase(found);
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
    ended_ = 0;
}

void RoutineScheduler::compactWhenWorthIt() {
    // With 10 listed, 5 ended ones trigger it and 4 don't.
    if (2 * ended_ >= routines_.size()) compact();
}

// A routine flagged to stop but still executing counts as running.
std::size_t RoutineScheduler::runningCount() const { return routines_.size() - ended_; }

}  // namespace platform
