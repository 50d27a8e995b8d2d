/*
 * Checks how the number of usable cores is worked out from two sources: a cgroup quota and the
 * process's scheduling affinity. The quota test writes a small cgroup tree into a temporary folder
 * for each case and passes the folder and a membership text to quotaCores. The affinity test
 * changes the real affinity mask, takes its readings while the mask is narrow, and puts the mask
 * back before it compares anything.
 */
#include "platform/threads/core_allowance.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include "platform/threads/threads.hpp"
#include "tests/support/world_test.hpp"

namespace platform {
namespace {

// A cgroup tree laid out in a folder, as the kernel shows it, and the membership that
// points into it.
TEST(CoreAllowanceTest, TheTightestQuotaOnTheProcesssCgroupPathBinds) {
    struct File {
        const char* path;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        const char* membership;
        // Empty means that no quota applies, which a caller must keep apart from a number of
        // cores.
        std::optional<int> cores;
    };
    // Cores are quota over period, rounded up: 150000 / 100000 is 1.5 and gives 2, while 50000 /
    // 100000 is 0.5 and gives 1.
    const Case cases[] = {
        {"v2 without a limit", {{"job/cpu.max", "max 100000\n"}}, "0::/job\n", std::nullopt},
        {"v2, a core and a half rounds up", {{"job/cpu.max", "150000 100000\n"}}, "0::/job\n", 2},
        {"v2, a parent's quota is tighter",
         {{"slurm/cpu.max", "300000 100000\n"}, {"slurm/job/cpu.max", "max 100000\n"}},
         "0::/slurm/job\n",
         3},
        {"v2 beside v1 hierarchies",
         {{"unified/job/cpu.max", "400000 100000\n"}},
         "1:cpu,cpuacct:/\n0::/job\n",
         4},
        {"v1 without a limit",
         {{"cpu,cpuacct/job/cpu.cfs_quota_us", "-1\n"},
          {"cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
         "4:cpu,cpuacct:/job\n",
         std::nullopt},
        {"v1 quota",
         {{"cpu/cpu.cfs_quota_us", "50000\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}},
         "2:cpuset:/x\n1:cpu:/\n",
         1},
        {"v1 only on a controller other than cpu",
         {{"cpuacct/cpu.cfs_quota_us", "50000\n"}, {"cpuacct/cpu.cfs_period_us", "100000\n"}},
         "1:cpuacct:/\n",
         std::nullopt},
        {"unreadable numbers", {{"job/cpu.max", "lots 100000\n"}}, "0::/job\n", std::nullopt},
        {"no membership at all", {}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir root;
        for (const File& f : c.files) root.write(f.path, f.text);
        EXPECT_EQ(CoreAllowance::quotaCores(root.path(), c.membership), c.cores);
    }
}

// taskset and a scheduler's cpuset narrow the affinity: the default thread count follows.
TEST(CoreAllowanceTest, TheDefaultThreadCountFollowsTheAffinity) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    // Core 0 may lie outside the allowed set, so the lowest core that is in it is used.
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int narrowed = CoreAllowance::affinityCores();
    // Zero asks for the default again, dropping a count set by an earlier test.
    Threads::setCount(0);
    const int count = Threads::count();
    // Restored before the checks: the mask stays with the thread and would narrow the tests that
    // run after this one.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(narrowed, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(CoreAllowance::affinityCores(), CPU_COUNT(&before));
    Threads::setCount(0);
    EXPECT_LE(Threads::count(), CPU_COUNT(&before));
}

}  // namespace
}  // namespace platform
