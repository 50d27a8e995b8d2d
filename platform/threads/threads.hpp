#pragma once

#include <functional>

namespace platform {

// The engine's one pool of worker threads (oneTBB), sized by a process-wide setting. Work
// handed to it is split into ranges of items; each range learns the slot of the thread that
// runs it, so a caller can keep one scratch buffer per slot. Callers keep results
// independent of the split: each item writes only its own output, applied in item order
// afterwards, so a run gives the same results whatever the thread count.
class Threads {
  public:
    // The cores the process may use (its CPU affinity and cgroup quota), at least 1.
    static int defaultCount();
    // Threads the engine uses from now on; 0 or less: the default count.
    static void setCount(int count);
    static int count();

    // Runs body(begin, end, slot) over ranges covering [0, size) and returns when all are
    // done; slot lies in [0, count()). With one thread, or too few items to share, the
    // calling thread runs the whole range as slot 0.
    using RangeBody = std::function<void(int begin, int end, int slot)>;
    static void forRanges(int size, const RangeBody& body, int grain = 16);
};

}  // namespace platform
