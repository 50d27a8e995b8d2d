#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/prefs/prefs.hpp"
#include "tests/platform/prefs/prefs_fixture.hpp"

extern char** environ;

namespace prefs_test {
namespace {

using platform::Prefs;

constexpr const char* kRoleVariable = "FOLKVALE_PREFS_SECOND_PROCESS";
constexpr const char* kSecondProcessTest = "PrefsSecondProcess.ReadsAndWritesTheSameStore";

// Runs this test program again as a second process that only runs kSecondProcessTest on the
// store in file; returns its exit status (0 when every check in it passed).
int runSecondProcess(const fs::path& file) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "FOLKVALE_PREFS", 14) != 0) env.emplace_back(*e);
    }
    env.push_back("FOLKVALE_PREFS=" + file.string());
    env.push_back(std::string(kRoleVariable) + "=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = fs::read_symlink("/proc/self/exe").string();
    std::string filter = std::string("--gtest_filter=") + kSecondProcessTest;
    std::vector<char*> argv = {program.data(), filter.data(), nullptr};

    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The second process: it finds the store through the variable alone, checks what the first
// process wrote, and writes back, flushing as the daily-reward claim does.
TEST(PrefsSecondProcess, ReadsAndWritesTheSameStore) {
    if (std::getenv(kRoleVariable) == nullptr) {
        GTEST_SKIP() << "runs only as the second process of SecondProcessSeesEveryWrite";
    }
    platform::resetClassWideState();
    const char* store = std::getenv("FOLKVALE_PREFS");
    ASSERT_TRUE(store != nullptr && *store != '\0');
    ASSERT_EQ(Prefs::path(), fs::path(store));

    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 4);
    EXPECT_EQ(Prefs::getInt("ToatlEarning"), 1350);
    EXPECT_EQ(Prefs::getString("PakRooster"), "PakRooster");
    EXPECT_EQ(Prefs::getInt("PakRooster"), 0);
    EXPECT_EQ(Prefs::getInt("India Rooster"), 1);
    EXPECT_EQ(Prefs::getString("India Rooster"), "");
    EXPECT_FALSE(Prefs::hasKey("Helmet"));

    Prefs::setInt("PakRooster", 1);
    Prefs::setInt("MY_REWARD_KEY", Prefs::getInt("MY_REWARD_KEY") + 50);
    Prefs::save();
    EXPECT_TRUE(platform::Debug::capturedTexts(platform::LogLevel::Error).empty());
}

TEST_F(PrefsTest, SecondProcessSeesEveryWriteAndItsWritesAreSeenBack) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::setInt("UnlockedLevels", 4);
    Prefs::setInt("ToatlEarning", 1350);
    Prefs::setString("PakRooster", "PakRooster");
    Prefs::setInt("India Rooster", 1);

    // The store stays open here while the other process reads and writes it.
    ASSERT_EQ(runSecondProcess(file), 0);
    EXPECT_EQ(Prefs::getInt("MY_REWARD_KEY"), 50);  // also proves the second process ran
    EXPECT_EQ(Prefs::getInt("PakRooster"), 1);
    EXPECT_EQ(Prefs::getString("PakRooster"), "");

    Prefs::close();
    Prefs::setInt("MY_REWARD_KEY", 50);
    Prefs::setString("PakRooster", "PakRooster");
    Prefs::close();  // the second run finds the store with nobody holding it open
    ASSERT_EQ(runSecondProcess(file), 0);
    EXPECT_EQ(Prefs::getInt("MY_REWARD_KEY"), 100);
    EXPECT_EQ(Prefs::getInt("PakRooster"), 1);
}

}  // namespace
}  // namespace prefs_test
