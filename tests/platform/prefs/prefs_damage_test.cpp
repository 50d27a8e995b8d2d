/*
 * Puts broken files where the store should be and checks that opening keeps the broken bytes under
 * another name, logs errors and carries on with an empty store. A table of cases makes one kind of
 * damage each, starting either from raw bytes or from a real store that is then altered. The
 * remaining tests cover lazy opening, numbering of the kept copies, the journal file, and a
 * healthy store that must be left alone. A damaged file has to be in place before the store is
 * opened on it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/prefs/prefs.hpp"
#include "tests/platform/prefs/prefs_fixture.hpp"

namespace prefs_test {
namespace {

using platform::Prefs;

// Runs SQL on a database file of its own making, as another program would.
void runSql(const fs::path& p, const std::string& sql) {
    // SQLite allocates the error text, so it is released with sqlite3_free, which accepts null
    // when there was no error.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real store with enough keys to fill several pages, closed and flushed to the main file.
void makeStore(const fs::path& p) {
    // The 400 keys and values come to more than 18000 bytes, over four pages of 4096. The journal
    // must be gone at the end: SQLite could otherwise take intact pages from it and hide damage
    // done to the main file.
    ASSERT_TRUE(Prefs::open(p));
    for (int i = 0; i < 400; ++i) {
        Prefs::setString("key " + std::to_string(i),
                         std::string(40, static_cast<char>('a' + i % 26)));
    }
    Prefs::save();
    Prefs::close();
    ASSERT_FALSE(fs::exists(fs::path(p.string() + "-wal")));
}

// The name labels failures, and make writes the damaged file at the path it is given.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The table is static, so its elements keep their addresses and a test can compute a case's index
// from a pointer.
const std::vector<DamageCase>& damageCases() {
    static const std::vector<DamageCase> cases = {
        {"not a database",
         [](const fs::path& p) { writeBytes(p, "UnlockedLevels=3\nToatlEarning=900\n"); }},
        {"binary noise",
         [](const fs::path& p) {
             // The noise is computed, so it is the same on each run. It starts with the bytes 11,
             // 48, 85, which is not how an SQLite file begins.
             std::string noise;
             for (int i = 0; i < 8192; ++i) noise.push_back(static_cast<char>((i * 37 + 11) % 256));
             writeBytes(p, noise);
         }},
        {"a database of something else",
         [](const fs::path& p) { runSql(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"a table prefs of another layout",
         [](const fs::path& p) {
             // The version is 1, below the 2 that the next case uses as newer, so the table's
             // columns are what makes this file unusable.
             runSql(p, "CREATE TABLE prefs (key, value); PRAGMA user_version = 1;");
         }},
        {"a store of a newer version",
         [](const fs::path& p) {
             makeStore(p);
             runSql(p, "PRAGMA user_version = 2");
         }},
        {"a store with a damaged page",
         [](const fs::path& p) {
             makeStore(p);
             std::string bytes = readBytes(p);
             // Only the second page is overwritten. The first one, with the SQLite header, stays
             // intact, so the file still looks like a database and the damage has to be found
             // further in.
             ASSERT_GT(bytes.size(), 3u * 4096u);
             for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             writeBytes(p, bytes);
         }},
        {"a store cut short",
         [](const fs::path& p) {
             makeStore(p);
             // Keeps the first page and 100 bytes of the second, so the header is whole but most
             // of the content is missing.
             writeBytes(p, readBytes(p).substr(0, 4096 + 100));
         }},
    };
    return cases;
}

// The damaged file is set aside untouched, reported with its path, and a fresh store works.
void expectSetAsideAndFresh(const fs::path& file, const fs::path& aside,
                            const std::string& damagedBytes) {
    EXPECT_TRUE(errorLoggedAbout(file, "damaged or unreadable"));
    EXPECT_TRUE(errorLoggedAbout(aside, "moved aside"));
    ASSERT_TRUE(fs::exists(aside));
    // Compared inside EXPECT_TRUE, so a failure does not print thousands of binary bytes.
    EXPECT_TRUE(readBytes(aside) == damagedBytes) << "the damaged copy was changed";

    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 0);
    EXPECT_FALSE(Prefs::hasKey("key 1"));
    Prefs::setInt("UnlockedLevels", 2);
    // Closing makes the next read reopen the file, which shows that the new value reached the
    // disk.
    Prefs::close();
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 2);
}

TEST_F(PrefsTest, ADamagedFileIsReportedMovedAsideAndReplacedByAFreshStore) {
    for (const auto& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so each case resets the shared state itself and then
        // sets the data folder again.
        platform::resetClassWideState();
        platform::Application::setPersistentDataPath(dir / "data");
        // The pointer difference is the case's index, which gives each case its own folder and
        // lets each expect the suffix damaged-1.
        const fs::path caseDir = dir / ("case " + std::to_string(&c - damageCases().data()));
        fs::create_directories(caseDir);
        const fs::path store = caseDir / "prefs.sqlite3";
        c.make(store);
        // A failed ASSERT inside make returns only from that helper, so the test has to stop here
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
        Prefs::close();
        // Drops errors logged while the damage was being made; those found later come from the
        // open below.
        platform::Debug::clearCapture();
        const std::string damaged = readBytes(store);

        // Opening succeeds despite the damage, because a fresh store has taken the file's place.
        EXPECT_TRUE(Prefs::open(store));
        expectSetAsideAndFresh(store, caseDir / "prefs.sqlite3.damaged-1", damaged);
    }
}

TEST_F(PrefsTest, ADamagedFileFoundOnFirstUseIsSetAsideToo) {
    const fs::path store = dir / "data" / "prefs.sqlite3";
    fs::create_directories(store.parent_path());
    writeBytes(store, "not a store");

    // No open call is made: this read opens the default file, meets the damage and returns the
    // empty default.
    EXPECT_EQ(Prefs::getString("PakRooster"), "");
    expectSetAsideAndFresh(store, dir / "data" / "prefs.sqlite3.damaged-1", "not a store");
}

TEST_F(PrefsTest, EveryDamagedCopyIsKeptUnderANameOfItsOwn) {
    // The name with 1 is already taken, so the two damaged files have to get 2 and 3, and the
    // older file must not be overwritten.
    writeBytes(dir / "prefs.sqlite3.damaged-1", "found here before");
    writeBytes(file, "first damage");
    EXPECT_TRUE(Prefs::open(file));
    Prefs::setInt("UnlockedLevels", 7);
    Prefs::close();
    writeBytes(file, "second damage");
    EXPECT_TRUE(Prefs::open(file));

    EXPECT_EQ(readBytes(dir / "prefs.sqlite3.damaged-1"), "found here before");
    EXPECT_EQ(readBytes(dir / "prefs.sqlite3.damaged-2"), "first damage");
    EXPECT_EQ(readBytes(dir / "prefs.sqlite3.damaged-3"), "second damage");
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 0);
}

TEST_F(PrefsTest, TheJournalBesideADamagedFileMovesAsideWithIt) {
    writeBytes(file, "not a store");
    // SQLite finds a journal by the database's name plus -wal. Left behind, this one would sit
    // beside the fresh store and be taken for its own.
    writeBytes(dir / "prefs.sqlite3-wal", "journal of the damaged file");
    EXPECT_TRUE(Prefs::open(file));
    Prefs::setInt("UnlockedLevels", 3);
    Prefs::close();

    EXPECT_EQ(readBytes(dir / "prefs.sqlite3.damaged-1"), "not a store");
    EXPECT_EQ(readBytes(dir / "prefs.sqlite3.damaged-1-wal"), "journal of the damaged file");
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 3);
}

TEST_F(PrefsTest, AHealthyStoreIsNeverSetAside) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::setInt("UnlockedLevels", 9);
    Prefs::close();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Prefs::open(file));
        EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 9);
    }
    // Neither a set-aside copy nor a logged error may appear after repeated opening.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.damaged-1"));
    EXPECT_TRUE(platform::Debug::capturedTexts(platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace prefs_test
