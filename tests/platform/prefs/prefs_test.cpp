/*
 * Exercises the key-value store through its static interface: typed reads and defaults, deletion,
 * reopening, the choice of file, unusual keys and texts, and a folder that cannot be used. Most
 * tests write, check, close and read again; the first read after a close reopens the same file, so
 * the second round shows what reached the disk. The store is class-wide state shared by these
 * tests, and the fixture resets it around each one and gives each its own folder.
 */
#include "platform/prefs/prefs.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/prefs/prefs_fixture.hpp"

namespace prefs_test {
namespace {

using platform::Prefs;

// One write of either type: asInt tells which of the two values counts, and the other is left at
// its default.
struct Write {
    bool asInt;
    std::int32_t number;
    std::string text;
};

Write integer(std::int32_t n) { return {true, n, {}}; }
Write text(std::string t) { return {false, 0, std::move(t)}; }

// The writes are made in order to one key; the other fields are what both typed reads and hasKey
// must then give.
struct TypeCase {
    const char* name;
    std::vector<Write> writes;
    std::int32_t readInt;
    std::string readText;
    bool present;
};

// A key holds one value with one type, and the last write decides both. After the text
// "PakRooster" and then the integer 1, the integer read gives 1 and the text read gives the empty
// default. Nothing is converted: the text "1" reads as integer 0. Zero and empty text equal the
// defaults, so only hasKey tells them from an absent key.
const std::vector<TypeCase>& typeCases() {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    static const std::vector<TypeCase> cases = {
        {"never written", {}, 0, "", false},
        {"integer", {integer(700)}, 700, "", true},
        {"negative integer", {integer(-200)}, -200, "", true},
        {"largest integer", {integer(kMax)}, kMax, "", true},
        {"smallest integer", {integer(kMin)}, kMin, "", true},
        {"integer zero is still a key", {integer(0)}, 0, "", true},
        {"text", {text("PakRooster")}, 0, "PakRooster", true},
        {"empty text is still a key", {text("")}, 0, "", true},
        {"text of digits is not an integer", {text("1")}, 0, "1", true},
        {"text then integer (defeated)", {text("PakRooster"), integer(1)}, 1, "", true},
        {"integer then text", {integer(1), text("null")}, 0, "null", true},
        {"challenged, withdrawn, challenged",
         {text("PakRooster"), text("null"), text("PakRooster")},
         0,
         "PakRooster",
         true},
        {"integer overwritten", {integer(3), integer(-5)}, -5, "", true},
        {"defeated then text again",
         {text("PakRooster"), integer(1), text("null")},
         0,
         "null",
         true},
    };
    return cases;
}

// Reads the key as both types, since a value of one type must show as the default of the other.
void expectReads(const std::string& key, const TypeCase& c, const char* when) {
    SCOPED_TRACE(std::string(c.name) + ", " + when);
    EXPECT_EQ(Prefs::getInt(key), c.readInt);
    EXPECT_EQ(Prefs::getString(key), c.readText);
    EXPECT_EQ(Prefs::hasKey(key), c.present);
}

TEST_F(PrefsTest, AKeyReadsAsTheTypeLastWrittenAndAsTheDefaultOfTheOther) {
    ASSERT_TRUE(Prefs::open(file));
    const auto& cases = typeCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case has a key of its own, so one case's writes cannot change what another reads.
        const std::string key = "Rooster " + std::to_string(i);
        for (const auto& w : cases[i].writes) {
            if (w.asInt) {
                Prefs::setInt(key, w.number);
            } else {
                Prefs::setString(key, w.text);
            }
        }
        expectReads(key, cases[i], "at once");
    }
    // The same expectations are checked a second time from the file, which shows that the type is
    // stored along with the value.
    Prefs::close();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        expectReads("Rooster " + std::to_string(i), cases[i], "after reopening");
    }
}

TEST_F(PrefsTest, GivenDefaultsComeBackForAbsentKeysAndForTheOtherType) {
    // No file is opened first, so this write opens the store in the fixture's data folder.
    Prefs::setInt("Bet", 250);
    Prefs::setString("PakRooster", "PakRooster");

    EXPECT_EQ(Prefs::getInt("UnlockedLevels", 1), 1);
    EXPECT_EQ(Prefs::getString("UnlockedLevels", "none"), "none");
    EXPECT_EQ(Prefs::getInt("Bet", 9), 250);
    // The key exists but holds an integer, so the text read returns the caller's default and not
    // "250".
    EXPECT_EQ(Prefs::getString("Bet", "none"), "none");
    EXPECT_EQ(Prefs::getInt("PakRooster", 9), 9);
    EXPECT_EQ(Prefs::getString("PakRooster", "none"), "PakRooster");
}

TEST_F(PrefsTest, DeleteAllRemovesEveryKeyForGood) {
    ASSERT_TRUE(Prefs::open(file));
    Prefs::setInt("UnlockedLevels", 6);
    Prefs::setInt("ToatlEarning", 4200);
    Prefs::setString("PakRooster", "PakRooster");
    Prefs::setString("Russian Rooster", "null");

    Prefs::deleteAll();
    for (const char* key : {"UnlockedLevels", "ToatlEarning", "PakRooster", "Russian Rooster"}) {
        EXPECT_FALSE(Prefs::hasKey(key)) << key;
        EXPECT_EQ(Prefs::getInt(key), 0) << key;
        EXPECT_EQ(Prefs::getString(key), "") << key;
    }
    // A write after the deletion shows that the store still works; after the reopening it must be
    // the one that is found, with the old keys still gone.
    Prefs::setInt("UnlockedLevels", 1);

    Prefs::close();
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 1);
    EXPECT_FALSE(Prefs::hasKey("ToatlEarning"));
    EXPECT_FALSE(Prefs::hasKey("PakRooster"));
}

// Writes a mix of both types that expectProgress checks. One key is written twice, -150 and then
// 1350, so that only the later value may be read.
void writeProgress() {
    Prefs::setInt("UnlockedLevels", 4);
    Prefs::setInt("ToatlEarning", -150);
    Prefs::setInt("ToatlEarning", 1350);
    Prefs::setInt("Cap", 1);
    Prefs::setString("PakRooster", "PakRooster");
    Prefs::setInt("India Rooster", 1);
    Prefs::setString("Russian Rooster", "null");
}

// Must be kept in step with writeProgress. It also reads an integer as text and asks for a key
// that was never written.
void expectProgress() {
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 4);
    EXPECT_EQ(Prefs::getInt("ToatlEarning"), 1350);
    EXPECT_EQ(Prefs::getInt("Cap"), 1);
    EXPECT_EQ(Prefs::getString("PakRooster"), "PakRooster");
    EXPECT_EQ(Prefs::getInt("India Rooster"), 1);
    EXPECT_EQ(Prefs::getString("India Rooster"), "");
    EXPECT_EQ(Prefs::getString("Russian Rooster"), "null");
    EXPECT_FALSE(Prefs::hasKey("Helmet"));
}

TEST_F(PrefsTest, AReopenedStoreSeesEveryWriteMadeBefore) {
    ASSERT_TRUE(Prefs::open(file));
    writeProgress();

    Prefs::close();
    // Closing does not reopen anything by itself; the reads in expectProgress do that.
    EXPECT_FALSE(Prefs::isOpen());
    expectProgress();  // opened again lazily, at the same file
    EXPECT_TRUE(Prefs::isOpen());
    EXPECT_EQ(Prefs::path(), file);

    // As after a restart: nothing remembered but the file.
    platform::resetClassWideState();
    // Set again after the reset, in the same order as in the fixture's SetUp.
    platform::Application::setPersistentDataPath(dir / "data");
    ASSERT_TRUE(Prefs::open(file));
    expectProgress();
    EXPECT_TRUE(platform::Debug::capturedTexts(platform::LogLevel::Error).empty());
}

TEST_F(PrefsTest, SaveLeavesTheWholeStoreInTheMainFile) {
    ASSERT_TRUE(Prefs::open(file));
    writeProgress();
    Prefs::setInt("MY_REWARD_KEY", 100);
    Prefs::save();

    // A copy of the main file alone, without the journal kept beside it, is the whole store.
    const fs::path copy = dir / "copy" / "prefs.sqlite3";
    fs::create_directories(copy.parent_path());
    // The copy is taken while the store is still open. SQLite moves the journal into the main file
    // when the last connection closes, so copying after close would pass even if save had not done
    // it.
    fs::copy_file(file, copy);
    Prefs::close();
    ASSERT_TRUE(Prefs::open(copy));
    expectProgress();
    EXPECT_EQ(Prefs::getInt("MY_REWARD_KEY"), 100);
}

TEST_F(PrefsTest, OpensLazilyInTheUserDataFolder) {
    const fs::path expected = dir / "data" / "prefs.sqlite3";
    // Asking for the path must neither open the store nor create its file.
    EXPECT_EQ(Prefs::path(), expected);
    EXPECT_FALSE(Prefs::isOpen());
    EXPECT_FALSE(fs::exists(expected));

    // The fixture does not create the data folder, so this first write has to make the folder as
    // well as the file.
    Prefs::setInt("UnlockedLevels", 2);
    EXPECT_TRUE(Prefs::isOpen());
    EXPECT_TRUE(fs::exists(expected));
    Prefs::close();
    ASSERT_TRUE(Prefs::open({}));  // no path: where it opens by itself
    EXPECT_EQ(Prefs::path(), expected);
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 2);
}

// Three sources for the path, strongest first: a path given to open, the environment variable, the
// data folder.
TEST_F(PrefsTest, TheVariableAndThenAnOpenCallChooseAnotherFile) {
    const fs::path fromVariable = dir / "elsewhere" / "progress.sqlite3";
    ::setenv("FOLKVALE_PREFS", fromVariable.c_str(), 1);
    EXPECT_EQ(Prefs::path(), fromVariable);
    Prefs::setInt("UnlockedLevels", 3);
    EXPECT_TRUE(fs::exists(fromVariable));

    // Switches away from the store that is open; 0 shows that the 3 written there does not carry
    // over.
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 0);
    Prefs::setInt("UnlockedLevels", 5);
    Prefs::close();
    EXPECT_EQ(Prefs::path(), file);  // a path given to open() is kept until the reset

    // The reset forgets the path given to open, so the variable, which is still set, decides again
    // and its file still holds the 3.
    Prefs::resetClassWide();
    EXPECT_EQ(Prefs::path(), fromVariable);
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 3);
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite3"));
}

// Keys and values are full of SQL quotes, comments, wildcards and parameter marks, and must be
// treated as plain data. The empty string is a valid key too.
TEST_F(PrefsTest, KeysAndTextsThatLookLikeSqlAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "a'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs; --",
        "x' OR '1'='1",
        "%",
        "_",
        "?1",
        ":key",
        "\\",
        "",
    };
    ASSERT_TRUE(Prefs::open(file));
    Prefs::setInt("UnlockedLevels", 5);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The index at the end makes each value different, so two keys that were mixed up would
        // show.
        Prefs::setString(keys[i], "'); DROP TABLE prefs; -- " + std::to_string(i));
    }
    Prefs::setInt("UPDATE prefs SET value = 0", 42);

    Prefs::close();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(Prefs::getString(keys[i]), "'); DROP TABLE prefs; -- " + std::to_string(i))
            << "key [" << keys[i] << "]";
    }
    EXPECT_EQ(Prefs::getInt("UPDATE prefs SET value = 0"), 42);
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 5);
    // Neither patterns nor always-true conditions find keys that were never written.
    EXPECT_FALSE(Prefs::hasKey("%%"));
    // Used as a LIKE pattern, this would match the stored key UnlockedLevels.
    EXPECT_FALSE(Prefs::hasKey("Unlocked%"));
    EXPECT_FALSE(Prefs::hasKey("' OR '1'='1"));
    EXPECT_FALSE(Prefs::hasKey("UnlockedLevels' --"));
    EXPECT_TRUE(platform::Debug::capturedTexts(platform::LogLevel::Error).empty());
}

// Keys are compared by their bytes, without Unicode normalisation or case folding: the decomposed
// letter is 65 CC 81 and the precomposed one C3 A9, so they are two keys. The text with a zero
// byte is given its length, 6 + 1 + 5 = 12, because building it from the literal alone would stop
// at the zero.
TEST_F(PrefsTest, UnicodeAndUnusualTextsComeBackByteForByte) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"Ação", "São Paulo — galo de briga"},
        {"日本語", "おんどり 🐓"},
        {"🐓", "🥚🐣🐔"},
        {"مرحبا", "ديك"},
        {"e\u0301", "decomposed"},  // not the same key as the precomposed one below
        {"\u00e9", "precomposed"},
        {"cap", "lower case"},  // not the same key as "Cap"
        {"Cap", "upper case"},
        {"with a zero byte", std::string("before\0after", 12)},
        {"long", std::string(100000, 'x') + "end"},
        {"lines", "one\ntwo\r\nthree\ttab"},
    };
    ASSERT_TRUE(Prefs::open(file));
    // All entries are written before any is read, so keys wrongly taken as equal would overwrite
    // each other and fail below.
    for (const auto& [key, value] : entries) Prefs::setString(key, value);

    Prefs::close();
    for (const auto& [key, value] : entries) {
        EXPECT_EQ(Prefs::getString(key), value) << key;
        EXPECT_EQ(Prefs::getInt(key), 0) << key;
    }
}

TEST_F(PrefsTest, AnUnusableFolderIsReportedAndTheSessionGoesOnInMemory) {
    // A regular file stands where the folder should be, so the path cannot be created even by
    // root, whom read-only permissions would not stop.
    const fs::path blocker = dir / "blocker";
    writeBytes(blocker, "a file where a folder should be");
    const fs::path unusable = blocker / "prefs.sqlite3";

    EXPECT_FALSE(Prefs::open(unusable));
    EXPECT_TRUE(errorLoggedAbout(unusable, "cannot open"));
    Prefs::setInt("UnlockedLevels", 2);
    Prefs::setString("PakRooster", "PakRooster");
    // The open failed, yet writes and reads go on within the session.
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 2);
    EXPECT_EQ(Prefs::getString("PakRooster"), "PakRooster");
    // Saving without a usable file must leave the blocking file as it was.
    Prefs::save();
    EXPECT_EQ(readBytes(blocker), "a file where a folder should be");
}

}  // namespace
}  // namespace prefs_test
