// Saved progress that meets a read-only folder, a full disk, an empty file or a program
// that ends without closing the store.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "support/file_size_limit.hpp"
#include "tests/platform/prefs/prefs_fixture.hpp"

namespace prefs_test {
namespace {

using platform::Prefs;

// Where the test runs as root, permissions bind only a user without privileges: the checks
// then run in a child process as "nobody".
bool dropPrivileges() {
    // A user other than root is already bound by the permissions, so nothing has to be dropped.
    if (::geteuid() != 0) return true;
    // The group is changed first, because after setuid the process no longer has the right to do
    // it.
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// Checks made in a child process report on its error stream and in its exit status.
struct ChildChecks {
    // Failures of gtest's own EXPECT macros in the child would not reach the parent, so they are
    // counted here and turned into exit status 0 or 1.
    int failures = 0;
    void expect(bool ok, const std::string& what) {
        if (ok) return;
        ++failures;
        std::cerr << "failed: " << what << "\n";
    }
    // Ends the child at once, without running static destructors or exit handlers.
    [[noreturn]] void exit() { std::_Exit(failures == 0 ? 0 : 1); }
};

TEST_F(PrefsTest, AStoreInAReadOnlyFolderIsReadItsProgressKeptAndThePlayerToldOnce) {
    const fs::path folder = dir / "readonly";
    const fs::path store = folder / "prefs.sqlite3";
    ASSERT_TRUE(Prefs::open(store));
    Prefs::setInt("UnlockedLevels", 5);
    Prefs::setString("PakRooster", "PakRooster");
    Prefs::close();
    // Kept to show later that the session's writes left the file byte for byte as it was.
    const std::string before = readBytes(store);
    // The test's folder was created for its owner alone; the child, running as another user, needs
    // to pass through it to reach the store.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);

    // The block runs in a child process, so dropping privileges does not affect the parent. The
    // store has to open for reading and report that it cannot save. A write of 6 over the stored 5
    // returns false, yet the session reads 6 while the file keeps 5. Two failed writes and the
    // failed open together produce a single notice. Any failed check gives exit status 1, which
    // fails the test.
    EXPECT_EXIT(
        {
            ChildChecks checks;
            checks.expect(dropPrivileges(), "could not become an unprivileged user");
            std::vector<std::string> notices;
            Prefs::setNoticeHandler([&](const std::string& m) { notices.push_back(m); });
            checks.expect(!Prefs::open(store), "open says the store cannot be saved");
            checks.expect(!Prefs::canSave(), "canSave is false");
            checks.expect(Prefs::getInt("UnlockedLevels") == 5, "the progress is read");
            checks.expect(Prefs::getString("PakRooster") == "PakRooster", "texts are read");
            checks.expect(!Prefs::setInt("UnlockedLevels", 6), "a write says it is not saved");
            checks.expect(Prefs::getInt("UnlockedLevels") == 6, "the session sees its write");
            checks.expect(!Prefs::setString("Cap", "1"), "every write says so");
            checks.expect(notices.size() == 1, "the player is told once");
            checks.expect(!notices.empty() && notices[0].find(store.string()) != std::string::npos &&
                              notices[0].find("cannot be written") != std::string::npos,
                          "the notice names the file: " + (notices.empty() ? "" : notices[0]));
            Prefs::close();
            checks.expect(readBytes(store) == before, "the file is unchanged");
            checks.exit();
        },
        ::testing::ExitedWithCode(0), "");
    // Write access is given back so that TearDown can delete the folder; it ignores errors and
    // would silently leave it behind.
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PrefsTest, WritesThatFailOnAFullDiskSayItAndThePlayerIsToldOnce) {
    std::vector<std::string> notices;
    Prefs::setNoticeHandler([&](const std::string& m) { notices.push_back(m); });
    ASSERT_TRUE(Prefs::open(file));
    ASSERT_TRUE(Prefs::setInt("UnlockedLevels", 2));
    // Saves the value 2 before the limit starts, so that there is a known state to come back to.
    ASSERT_TRUE(Prefs::save());
    {
        // The limit object lives to the end of this block, so closing and reopening below happen
        // after it is gone.
        const testing_support::FileSizeLimit full(0);
        EXPECT_FALSE(Prefs::setInt("UnlockedLevels", 3));
        EXPECT_FALSE(Prefs::setString("PakRooster", "PakRooster"));
    }
    // Two writes failed but one notice is expected. It names the file, while the logged error also
    // names the first key that could not be written.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(file.string()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("progress will not be saved"), std::string::npos) << notices[0];
    EXPECT_TRUE(errorLoggedAbout(file, "cannot write \"UnlockedLevels\""));
    Prefs::close();
    ASSERT_TRUE(Prefs::open(file));
    // The rejected 3 must not appear after reopening; the last saved value is still 2.
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 2);
}

TEST_F(PrefsTest, AnEmptyStoreFileIsReportedNotTakenSilentlyAsNew) {
    // SQLite itself accepts a file of zero bytes as a new database, so lost progress would go
    // unnoticed without a check of its own.
    writeBytes(file, "");
    std::vector<std::string> notices;
    Prefs::setNoticeHandler([&](const std::string& m) { notices.push_back(m); });
    // The open succeeds, because the empty file is usable as a fresh store; the loss is told
    // through the notice and the log.
    EXPECT_TRUE(Prefs::open(file));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Prefs: \"" + file.string() +
                              "\" is empty (0 bytes): the progress it held is lost; a fresh "
                              "store is started in it");
    EXPECT_TRUE(errorLoggedAbout(file, "is empty (0 bytes)"));
    EXPECT_TRUE(Prefs::setInt("UnlockedLevels", 1));
    // A store of ours is not reported again.
    Prefs::close();
    // The handler still writes to this vector, so it is emptied to count only notices from the
    // second open.
    notices.clear();
    EXPECT_TRUE(Prefs::open(file));
    EXPECT_TRUE(notices.empty());
}

// The child ends through std::exit, which runs exit handlers and static destructors; the store has
// to be closed on that path. SQLite's -wal and -shm files would remain beside it otherwise.
TEST_F(PrefsTest, AProgramThatEndsWithoutClosingTheStoreLeavesNoJournalBehind) {
    EXPECT_EXIT(
        {
            Prefs::open(file);
            Prefs::setInt("UnlockedLevels", 4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    // The parent opens the store for the first time here, so the 4 can only come from the child's
    // write.
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 4);
}

}  // namespace
}  // namespace prefs_test
