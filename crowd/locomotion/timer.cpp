#include "crowd/locomotion/timer.hpp"

namespace crowd {

platform::Routine Timer::DelayedCall(float duration, Callback callback) {
    return DelayedCall(duration, false, std::move(callback));
}

platform::Routine Timer::DelayedCall(float duration, bool repeat, Callback callback) {
    do {
        co_await platform::WaitForSeconds{duration};
        if (callback) callback();
    } while (repeat);
}

platform::Routine Timer::RealtimeDelayedCall(float time, Callback callback) {
    // Checked once a frame against the real clock from the first step; 0 or less calls now.
    if (time > 0.0f) co_await platform::WaitForSecondsRealtime{time};
    if (callback) callback();
}

platform::Routine Timer::NextFrame(Callback callback) {
    co_await platform::EndOfFrame{};
    if (callback) callback();
}

}  // namespace crowd
