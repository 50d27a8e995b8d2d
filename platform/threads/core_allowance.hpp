#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The cores this process may use: those of its CPU affinity (taskset, a batch scheduler's
// cpuset), or fewer when its cgroup's CPU quota allows fewer. A pool sized by the machine's
// cores would ask for threads that never get a core of their own.
class CoreAllowance {
  public:
    // At least 1.
    static int cores();
    // The cores of the calling thread's affinity mask (the machine's when it cannot be read).
    static int affinityCores();
    // The whole cores (rounded up) that the tightest CPU quota on the process's cgroup path
    // allows, or nullopt without one. cgroupRoot holds the hierarchies (/sys/fs/cgroup);
    // membership is the text of /proc/self/cgroup. Reads cgroup v2's cpu.max along the path
    // and its parents, and v1's cpu.cfs_quota_us over cpu.cfs_period_us.
    static std::optional<int> quotaCores(const std::filesystem::path& cgroupRoot,
                                         const std::string& membership);
};

}  // namespace platform
