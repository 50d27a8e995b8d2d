#include "platform/threads/threads.hpp"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/threads/core_allowance.hpp"

#ifdef FOLKVALE_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

namespace {

struct Pool {
    std::mutex mutex;
    int count = 0;  // 0: not chosen yet
    // oneTBB caps its workers at the cores it sees; a count asked above that is raised to,
    // so the pool really has the threads the run records.
    std::unique_ptr<oneapi::tbb::global_control> allowance;
    std::unique_ptr<oneapi::tbb::task_arena> arena;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

int chosenCount(Pool& p) {
    if (p.count == 0) p.count = Threads::defaultCount();
    return p.count;
}

std::unique_ptr<oneapi::tbb::task_arena> makeArena(Pool& p) {
    p.allowance.reset();
    if (p.count > oneapi::tbb::info::default_concurrency())
        p.allowance = std::make_unique<oneapi::tbb::global_control>(
            oneapi::tbb::global_control::max_allowed_parallelism,
            static_cast<std::size_t>(p.count));
    return std::make_unique<oneapi::tbb::task_arena>(p.count);
}

// What oneTBB guarantees, told to ThreadSanitizer: everything before a parallel run happens
// before each of its ranges, and each range before the run returns. Ranges running at the
// same time stay unordered, so races between them are still found.
#ifdef FOLKVALE_TSAN
void forked(void* run) { __tsan_release(run); }
void rangeStarts(void* run) { __tsan_acquire(run); }
void rangeEnds(void* done) { __tsan_release(done); }
void joined(void* done) { __tsan_acquire(done); }
#else
void forked(void*) {}
void rangeStarts(void*) {}
void rangeEnds(void*) {}
void joined(void*) {}
#endif

}  // namespace

int Threads::defaultCount() { return CoreAllowance::cores(); }

void Threads::setCount(int count) {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    const int wanted = count > 0 ? count : defaultCount();
    if (wanted == p.count) return;
    p.count = wanted;
    p.arena.reset();
}

int Threads::count() {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    return chosenCount(p);
}

void Threads::forRanges(int size, const RangeBody& body, int grain) {
    if (size <= 0) return;
    grain = std::max(1, grain);
    Pool& p = pool();
    oneapi::tbb::task_arena* arena = nullptr;
    {
        const std::lock_guard lock(p.mutex);
        if (chosenCount(p) > 1 && size > grain) {
            if (!p.arena) p.arena = makeArena(p);
            arena = p.arena.get();
        }
    }
    if (!arena) {
        body(0, size, 0);
        return;
    }
    char run = 0;
    char done = 0;
    forked(&run);
    arena->execute([&] {
        oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<int>(0, size, grain),
                                  [&](const oneapi::tbb::blocked_range<int>& r) {
                                      rangeStarts(&run);
                                      body(r.begin(), r.end(),
                                           oneapi::tbb::this_task_arena::current_thread_index());
                                      rangeEnds(&done);
                                  });
    });
    joined(&done);
}

}  // namespace platform
