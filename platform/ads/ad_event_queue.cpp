/*
 * Splits the waiting events by due frame and runs the due ones from a local list.
 */
#include "platform/ads/ad_event_queue.hpp"

#include <utility>

namespace platform::ads {

void AdEventQueue::post(int dueFrame, std::function<void()> event) {
    events_.push_back({dueFrame, std::move(event)});
}

void AdEventQueue::deliverDue(int frame) {
    std::vector<Entry> due;
    std::vector<Entry> later;
    for (auto& e : events_) (e.dueFrame <= frame ? due : later).push_back(std::move(e));
    // Replaced before any event runs, so an event may post without disturbing the loop below.
    events_ = std::move(later);
    for (auto& e : due) e.event();
}

}  // namespace platform::ads
