/*
 * Works out how many cores the process may use as the smaller of two limits: the CPU affinity mask
 * and the tightest cgroup quota. The process's cgroup membership text is split into lines, each
 * naming a hierarchy and a path. Every folder from that path up to the hierarchy's root is read,
 * and the lowest quota found is kept. Files that are absent or can't be parsed count as no limit,
 * so the affinity count then stands alone.
 */
#include "platform/threads/core_allowance.hpp"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

// Cores of a quota over a period, rounded up; nullopt for none or nonsense.
std::optional<int> coresOf(double quota, double period) {
    // Written as negated comparisons so that NaN, which std::stod accepts as text, is turned away
    // too.
    if (!(quota > 0.0) || !(period > 0.0)) return std::nullopt;
    // 150000 over 100000 is 1.5 and gives 2. The small subtraction keeps rounding error just above
    // a whole number from adding a core.
    return std::max(1, static_cast<int>(std::ceil(quota / period - 1e-9)));
}

// cgroup v2: "max 100000" is no limit, "150000 100000" one and a half cores.
std::optional<int> cpuMaxCores(const fs::path& folder) {
    const auto line = firstLine(folder / "cpu.max");
    if (!line) return std::nullopt;
    std::istringstream in(*line);
    std::string quota;
    // Stays in force when the line holds a quota alone; text that is no number sets it to 0, which
    // coresOf rejects.
    double period = 100000.0;
    in >> quota >> period;
    if (quota == "max") return std::nullopt;
    try {
        return coresOf(std::stod(quota), period);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// cgroup v1: a quota of -1 is no limit.
std::optional<int> cfsCores(const fs::path& folder) {
    const auto quota = firstLine(folder / "cpu.cfs_quota_us");
    const auto period = firstLine(folder / "cpu.cfs_period_us");
    if (!quota || !period) return std::nullopt;
    try {
        return coresOf(std::stod(*quota), std::stod(*period));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void keepTighter(std::optional<int>& limit, std::optional<int> other) {
    if (other && (!limit || *other < *limit)) limit = other;
}

}  // namespace

int CoreAllowance::affinityCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::optional<int> CoreAllowance::quotaCores(const fs::path& cgroupRoot,
                                             const std::string& membership) {
    std::optional<int> limit;
    std::istringstream lines(membership);
    for (std::string line; std::getline(lines, line);) {
        // "hierarchy:controllers:path"
        const auto first = line.find(':');
        // Without a first colon the search starts at npos and finds nothing; npos + 1 would wrap
        // round to 0.
        const auto second = line.find(':', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        // The leading slash has to go: joining an absolute path to a base folder would discard the
        // base.
        const fs::path path = fs::path(line.substr(second + 1)).relative_path();
        if (controllers.empty()) {
            // The unified hierarchy, at the root or beside the v1 ones; the quota of any
            // folder up the path binds.
            for (const fs::path& base : {cgroupRoot, cgroupRoot / "unified"})
                for (fs::path p = path;; p = p.parent_path()) {
                    keepTighter(limit, cpuMaxCores(base / p));
                    // Tested after the read, so "a/b" tries a/b, a and then the base folder
                    // itself.
                    if (p.empty()) break;
                }
            continue;
        }
        std::vector<std::string> names;
        std::istringstream list(controllers);
        for (std::string name; std::getline(list, name, ',');) names.push_back(name);
        // Whole names are compared, so "cpuset" or "cpuacct" alone doesn't pass for "cpu".
        if (std::find(names.begin(), names.end(), "cpu") == names.end()) continue;
        for (fs::path p = path;; p = p.parent_path()) {
            keepTighter(limit, cfsCores(cgroupRoot / controllers / p));
            if (p.empty()) break;
        }
    }
    return limit;
}

int CoreAllowance::cores() {
    int cores = affinityCores();
    std::ifstream self("/proc/self/cgroup");
    std::stringstream membership;
    membership << self.rdbuf();
    if (const auto quota = quotaCores("/sys/fs/cgroup", membership.str()))
        cores = std::min(cores, *quota);
    return std::max(1, cores);
}

}  // namespace platform
