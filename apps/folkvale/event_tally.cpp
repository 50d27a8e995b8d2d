/*
 * Adds up events per interval and carries the number of zombies from one event to the next, so
 * that an interval also knows its highest count.
 */
#include "apps/folkvale/event_tally.hpp"

#include <algorithm>

namespace folkvale {

EventTally::EventTally(int zombiesNow) : zombiesNow_(zombiesNow) {
    interval_.zombiesMost = zombiesNow;
}

void EventTally::count(const crowd::CrowdEvent& event) {
    using K = crowd::CrowdEvent::Kind;
    switch (event.kind) {
        case K::BecameZombie:
            ++interval_.becameZombie;
            ++zombiesNow_;
            interval_.zombiesMost = std::max(interval_.zombiesMost, zombiesNow_);
            break;
        case K::Reborn:
            ++interval_.rebirths;
            ++rebirths_;
            // Held at 0, so a rebirth with no zombie on the count cannot make it negative.
            zombiesNow_ = std::max(zombiesNow_ - 1, 0);
            break;
        case K::LinkStarted:
            ++interval_.linksStarted;
            break;
        case K::LinkEnded:
            ++interval_.linksEnded;
            break;
        case K::Mating:
            ++interval_.matings;
            break;
        case K::Trade:
            ++interval_.trades;
            break;
        default:
            break;
    }
}

IntervalCounts EventTally::take() {
    IntervalCounts done = interval_;
    interval_ = {};
    // Zombies outlast the interval: with 3 at the take and no event after it, the next highest is
    // 3.
    interval_.zombiesMost = zombiesNow_;
    return done;
}

}  // namespace folkvale
