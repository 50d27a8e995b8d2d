#pragma once

#include <chrono>
#include <cstdint>

namespace folkvale {

// Wall time since it was made and the process's peak memory: the figures a run reports
// beside (never inside) the ones that must repeat exactly.
class ProcessMeter {
  public:
    ProcessMeter() : start_(std::chrono::steady_clock::now()) {}

    double wallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    // Peak resident memory of the process so far, in bytes.
    static std::int64_t peakMemoryBytes();

  private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace folkvale
