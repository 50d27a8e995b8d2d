#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace platform::ads {

// Network events waiting for their frame. A network never answers inside the call that
// asked: it posts the answer here and delivers it from the frame loop.
class AdEventQueue {
public:
    void post(int dueFrame, std::function<void()> event);
    // Runs, in posting order, every event due at or before frame. Events posted while these
    // run wait for their own frame, even when it is this one.
    void deliverDue(int frame);
    std::size_t pending() const { return events_.size(); }
    void clear() { events_.clear(); }

private:
    struct Entry {
        int dueFrame;
        std::function<void()> event;
    };
    std::vector<Entry> events_;
};

}  // namespace platform::ads
