/*
 * Checks a queue of callbacks that are held until their frame is delivered, including callbacks
 * that post more.
 */
#include "platform/ads/ad_event_queue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ads::AdEventQueue;

TEST(AdEventQueueTest, DeliversEachEventAtItsFrameInPostingOrder) {
    AdEventQueue queue;
    std::vector<std::string> seen;
    // Posted out of frame order on purpose: the frame decides first, and the posting order settles
    // ties.
    queue.post(3, [&] { seen.push_back("third-a"); });
    queue.post(2, [&] { seen.push_back("second"); });
    queue.post(3, [&] { seen.push_back("third-b"); });

    queue.deliverDue(1);
    EXPECT_TRUE(seen.empty());
    queue.deliverDue(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
    queue.deliverDue(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "third-a", "third-b"}));
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(AdEventQueueTest, AnEventPostedWhileDeliveringWaitsForALaterDelivery) {
    AdEventQueue queue;
    int chained = 0;
    // The inner event is already due when posted, yet it waits for the next call, even one for the
    // same frame. A callback that posts again therefore can't keep a delivery going forever.
    queue.post(1, [&] { queue.post(1, [&] { ++chained; }); });
    queue.deliverDue(1);
    EXPECT_EQ(chained, 0);
    EXPECT_EQ(queue.pending(), 1u);
    queue.deliverDue(1);
    EXPECT_EQ(chained, 1);
}
