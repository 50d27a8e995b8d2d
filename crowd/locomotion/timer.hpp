#pragma once

#include <functional>

#include "platform/core/routine.hpp"

namespace crowd {

// Timing helpers: each returns a routine for the caller to start on a component it owns;
// stopping that component's routines cancels it. A callback may be empty.
class Timer {
public:
    using Callback = std::function<void()>;

    static platform::Routine DelayedCall(float duration, Callback callback);
    // Calls every `duration` seconds of game time, the first one `duration` after the start.
    static platform::Routine DelayedCall(float duration, bool repeat, Callback callback);
    // Real time, unaffected by the time scale.
    static platform::Routine RealtimeDelayedCall(float time, Callback callback);
    // At the end of the current frame.
    static platform::Routine NextFrame(Callback callback);
};

}  // namespace crowd
