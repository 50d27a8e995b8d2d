/*
 * Checks the thread count setting and the parallel loop over index ranges. The loop is run with
 * several counts, sizes and grains, and both the visits to the items and the slot numbers are
 * counted.
 */
#include "platform/threads/threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "tests/support/world_test.hpp"

namespace platform {
namespace {

class ThreadsTest : public testing_support::WorldTest {};

TEST_F(ThreadsTest, CountDefaultsToTheCoresTheProcessMayUse) {
    Threads::setCount(0);
    EXPECT_EQ(Threads::count(), Threads::defaultCount());
    Threads::setCount(3);
    EXPECT_EQ(Threads::count(), 3);
    // A negative count acts like zero: the earlier 3 is dropped for the default.
    Threads::setCount(-2);
    EXPECT_EQ(Threads::count(), Threads::defaultCount());
}

// Every item is visited once, by a thread of a slot within the count, whatever the count,
// size and grain.
TEST_F(ThreadsTest, RangesCoverEveryItemOnce) {
    struct Case {
        int threads, size, grain;
    };
    // Includes no items, fewer items than one grain (5 under 16) and one item more than a grain
    // (17 over 16).
    for (const Case c : {Case{1, 100, 16}, Case{4, 0, 16}, Case{4, 5, 16}, Case{4, 1000, 1},
                         Case{8, 10000, 64}, Case{2, 17, 16}}) {
        Threads::setCount(c.threads);
        // Atomic because ranges may run at the same time: a lost increment could hide a second
        // visit.
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(c.size));
        std::atomic<int> badSlots{0};
        Threads::forRanges(
            c.size,
            [&](int begin, int end, int slot) {
                if (slot < 0 || slot >= c.threads) ++badSlots;
                for (int i = begin; i < end; ++i) ++visits[static_cast<std::size_t>(i)];
            },
            c.grain);
        int wrong = 0;
        // An item that was missed and an item visited twice both count as wrong.
        for (const auto& v : visits) wrong += v != 1;
        EXPECT_EQ(wrong, 0) << c.threads << " threads, " << c.size << " items";
        EXPECT_EQ(badSlots, 0) << c.threads << " threads, " << c.size << " items";
    }
}

}  // namespace
}  // namespace platform
