/*
 * Reads the process's peak resident memory from getrusage, giving 0 when the call fails.
 */
#include "apps/folkvale/process_meter.hpp"

#include <sys/resource.h>

namespace folkvale {

std::int64_t ProcessMeter::peakMemoryBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

}  // namespace folkvale
