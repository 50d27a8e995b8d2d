#include "platform/threads/threads.hpp"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct Pool {
    std::mutex mutex;
    int count = 0;  // 0: not chosen yet
    std::unique_ptr<oneapi::tbb::task_arena> arena;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

int chosenCount(Pool& p) {
    if (p.count == 0) p.count = Threads::machineCores();
    return p.count;
}

}  // namespace

int Threads::machineCores() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void Threads::setCount(int count) {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    const int wanted = count > 0 ? count : machineCores();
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
            if (!p.arena) p.arena = std::make_unique<oneapi::tbb::task_arena>(p.count);
            arena = p.arena.get();
        }
    }
    if (!arena) {
        body(0, size, 0);
        return;
    }
    arena->execute([&] {
        oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<int>(0, size, grain),
                                  [&](const oneapi::tbb::blocked_range<int>& r) {
                                      body(r.begin(), r.end(),
                                           oneapi::tbb::this_task_arena::current_thread_index());
                                  });
    });
}

}  // namespace platform
