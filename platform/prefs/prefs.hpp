#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The engine's persistent key-value store: the game's saved progress.
//
// Each key holds either a 32-bit integer or a text. Writing a key replaces its value and its
// type; reading it with the other type gives the default of that read, never a conversion
// (a key written as text "1" reads as integer 0, a key written as 1 reads as "").
//
// The store is an SQLite file, opened on first use at, in this order of precedence: the path
// given to open(), the file named by FOLKVALE_PREFS, or prefs.sqlite3 in the user's data
// folder. Every write is committed at once, so the next read, a reopened store and a second
// process all see it. A file that is not a store of ours (not a database, damaged, or of
// another schema) is reported, moved aside as "<file>.damaged-N" and a fresh store started;
// an empty file (0 bytes) is reported too. A store that can be read but not written (a
// read-only folder or file) is read, and its progress kept in memory for the session. If
// the file cannot be opened at all, the store lives in memory for the rest of the session.
//
// Whenever progress cannot be saved (read-only, a failed write: a full disk, a lock held too
// long), the debug log says why, the write returns false, and the notice handler is told the
// first time in a session, so a program can tell the player once.
class Prefs {
public:
    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    // Writes return whether the store on disk took them (false: kept in memory only, or not
    // at all).
    static bool setInt(std::string_view key, std::int32_t value);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static bool setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static bool deleteAll();

    // Flushes every write into the main file on disk (and syncs it), so the file alone holds
    // the whole store. Without it every write already survives a crash of the program; with
    // it the writes also survive a crash of the machine.
    static bool save();
    // Whether writes reach the file (opening the store if it is not open yet).
    static bool canSave();
    // Called with a line for the player: the first time in a session that progress cannot be
    // saved, and when a store file is found empty.
    static void setNoticeHandler(std::function<void(const std::string&)> handler);

    // Opens the store at path (closing the one open before) and keeps that path for later
    // lazy opens; an empty path opens it where it would open by itself. Returns false when
    // the file could not be opened and the store fell back to memory; a damaged file set
    // aside for a fresh one counts as opened.
    static bool open(const std::filesystem::path& path);
    // Closes the store; the next use opens it again at the same place.
    static void close();
    static bool isOpen();
    // The file the store uses, or will use when it is next opened.
    static std::filesystem::path path();

    // Closes the store and forgets a path given to open().
    static void resetClassWide();
};

}  // namespace platform
