#include "platform/prefs/prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kPathVariable = "FOLKVALE_PREFS";
// Kept in the file's user_version; a file of another version is not read as this one.
constexpr int kSchemaVersion = 1;

// The column without a declared type keeps each value in the storage class it was bound
// with, which is what carries the type rule; the check keeps integers within 32 bits.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (typeof(value) = "
    "'text' OR (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))) "
    "WITHOUT ROWID";

// Files SQLite keeps beside the store; they move with it when it is set aside.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

enum StatementId { kGet, kPut, kDeleteAll, kStatementCount };

constexpr std::array<const char*, kStatementCount> kStatementSql = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs",
};

struct Connection {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> statements{};
};

void release(Connection& c, bool keepFilesAsTheyAre);

struct PrefsState {
    fs::path chosenPath;  // given to open(); wins over the variable and the data folder
    Connection connection;
    fs::path file;  // the file in use while open
    bool persistent = false;
    // The player has been told that progress cannot be saved (once a session).
    bool toldCannotSave = false;
    std::function<void(const std::string&)> notice;

    // A program that ends without closing the store still closes it, so SQLite folds its
    // journal into the file and removes the -wal and -shm files.
    ~PrefsState() { release(connection, false); }
};

PrefsState& prefsState() {
    static PrefsState s;
    return s;
}

// Why a file could not become the store. Damage means the file is not a store we can read
// and must be set aside; anything else (locks, permissions, a full disk) leaves it alone.
struct Failure {
    bool damaged = false;
    std::string reason;
};

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Failure sqliteFailure(sqlite3* db, int rc, std::string_view doing) {
    return {isDamage(rc), std::string(doing) + ": " + sqlite3_errmsg(db)};
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

void release(Connection& c, bool keepFilesAsTheyAre) {
    for (auto*& statement : c.statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (c.db == nullptr) return;
    // A damaged file is closed without folding its journal into it, so the copy set aside
    // holds exactly the bytes that were found.
    if (keepFilesAsTheyAre) sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(c.db);
    c.db = nullptr;
}

// Runs a statement that yields at most one row and hands its first column to read.
template <typename Read>
int queryOne(sqlite3* db, const char* sql, Read read) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            read(statement);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

struct SchemaFacts {
    std::int64_t version = 0;
    std::int64_t objects = 0;
};

int readSchemaFacts(sqlite3* db, SchemaFacts& facts) {
    int rc = queryOne(db, "PRAGMA user_version",
                      [&](sqlite3_stmt* s) { facts.version = sqlite3_column_int64(s, 0); });
    if (rc != SQLITE_OK) return rc;
    return queryOne(db, "SELECT count(*) FROM sqlite_schema",
                    [&](sqlite3_stmt* s) { facts.objects = sqlite3_column_int64(s, 0); });
}

// Lays out the store in an empty database. Done under a write lock so that two processes
// opening a new file at once do not both lay it out.
std::optional<Failure> createSchema(sqlite3* db) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqliteFailure(db, rc, "cannot lock it to lay out the store");
    SchemaFacts facts;
    rc = readSchemaFacts(db, facts);
    if (rc == SQLITE_OK && facts.version == 0 && facts.objects == 0) {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            const std::string setVersion =
                "PRAGMA user_version = " + std::to_string(kSchemaVersion);
            rc = sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        auto failure = sqliteFailure(db, rc, "cannot lay out the store");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return std::nullopt;
}

// Checks that db holds an intact store of this version. Reads only, so a file found wanting
// is left untouched.
std::optional<Failure> checkStore(sqlite3* db) {
    std::string verdict;
    int rc =
        queryOne(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { verdict = columnText(s, 0); });
    if (rc != SQLITE_OK) return sqliteFailure(db, rc, "cannot read it");
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return Failure{true, "integrity check failed: " + verdict};
    }

    SchemaFacts facts;
    rc = readSchemaFacts(db, facts);
    if (rc != SQLITE_OK) return sqliteFailure(db, rc, "cannot read it");
    if (facts.version == 0) return Failure{true, "it holds no store version"};
    if (facts.version != kSchemaVersion) {
        return Failure{true, "store version " + std::to_string(facts.version) + ", expected " +
                                 std::to_string(kSchemaVersion)};
    }
    std::optional<std::string> layout;
    rc = queryOne(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                  [&](sqlite3_stmt* s) { layout = columnText(s, 0); });
    if (rc != SQLITE_OK) return sqliteFailure(db, rc, "cannot read it");
    if (!layout) return Failure{true, "it has no table prefs"};
    if (*layout != kCreateTable) return Failure{true, "its table prefs has another layout"};
    return std::nullopt;
}

std::optional<Failure> prepareStatements(Connection& c) {
    for (int i = 0; i < kStatementCount; ++i) {
        const int rc = sqlite3_prepare_v3(c.db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                          &c.statements[i], nullptr);
        if (rc != SQLITE_OK) return sqliteFailure(c.db, rc, "cannot use it");
    }
    return std::nullopt;
}

// A file name as an SQLite URI path: the characters a URI gives a meaning escaped.
std::string uriOf(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char ch : fs::absolute(file).string()) {
        if (ch == '%' || ch == '?' || ch == '#' || ch < 0x21 || ch > 0x7e) {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[ch >> 4];
            uri += kHex[ch & 0xf];
        } else {
            uri += static_cast<char>(ch);
        }
    }
    uri += query;
    return uri;
}

// The store in a file that cannot be written (a read-only folder or file), copied into
// memory so the session sees its progress and its own writes. Read as it is when SQLite
// can share it; as an unchanging file when even its shared-memory file cannot be made.
std::optional<Failure> attachReadOnlyCopy(const fs::path& file, Connection& c) {
    std::optional<Failure> failure;
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(uriOf(file, query).c_str(), &source,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(source, 1);
            failure = checkStore(source);
        } else {
            failure = Failure{false, source ? sqlite3_errmsg(source) : sqlite3_errstr(rc)};
        }
        if (!failure) {
            rc = sqlite3_open_v2(":memory:", &c.db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_backup* copy =
                rc == SQLITE_OK ? sqlite3_backup_init(c.db, "main", source, "main") : nullptr;
            if (copy) {
                sqlite3_backup_step(copy, -1);
                rc = sqlite3_backup_finish(copy);
            } else if (rc == SQLITE_OK) {
                rc = sqlite3_errcode(c.db);
            }
            if (rc != SQLITE_OK) failure = sqliteFailure(source, rc, "cannot copy it");
            if (!failure) failure = prepareStatements(c);
            if (failure) release(c, false);
        }
        sqlite3_close(source);
        if (!failure || failure->damaged) return failure;
    }
    return failure;
}

// Opens the store in file, or in memory, into c.
std::optional<Failure> attach(const fs::path* file, Connection& c) {
    const bool inMemory = file == nullptr;
    const std::string name = inMemory ? ":memory:" : file->string();
    int rc =
        sqlite3_open_v2(name.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Failure failure{false, c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc)};
        release(c, true);
        return failure;
    }
    sqlite3_extended_result_codes(c.db, 1);
    // Another process may be writing at this moment; wait for it rather than fail.
    sqlite3_busy_timeout(c.db, 2000);

    SchemaFacts facts;
    rc = readSchemaFacts(c.db, facts);
    std::optional<Failure> failure;
    if (rc != SQLITE_OK) {
        failure = sqliteFailure(c.db, rc, "cannot read it");
    } else if (facts.version == 0 && facts.objects == 0) {
        if (!inMemory) sqlite3_exec(c.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        failure = createSchema(c.db);
    }
    if (!failure) failure = checkStore(c.db);
    if (!failure && !inMemory) {
        // Each write is its own committed transaction; with the journal ahead of the file, a
        // crash loses none of them, and save() syncs everything into the file itself.
        rc = sqlite3_exec(c.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(c.db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) failure = sqliteFailure(c.db, rc, "cannot set it up");
    }
    if (!failure) failure = prepareStatements(c);
    if (failure) release(c, failure->damaged);
    return failure;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool anyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* companion : kCompanions) {
        if (fs::exists(fs::symlink_status(withSuffix(base, companion), ec))) return true;
    }
    return false;
}

// Moves a damaged store and its companion files to the first "<file>.damaged-N" not yet
// taken, so an earlier damaged copy is never overwritten.
std::optional<fs::path> setAside(const fs::path& file, std::string& error) {
    fs::path target;
    for (int n = 1;; ++n) {
        target = withSuffix(file, ".damaged-" + std::to_string(n));
        if (!anyExists(target)) break;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : kCompanions) {
        const fs::path from = withSuffix(file, companion);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            Debug::logError("Prefs: cannot move " + quoted(from) + " aside: " + ec.message());
        }
    }
    return target;
}

// Tells the player, once a session, that progress cannot be saved; the debug log gets it
// every time.
void tellCannotSave(PrefsState& s, const std::string& message) {
    Debug::logError(message);
    if (s.toldCannotSave) return;
    s.toldCannotSave = true;
    if (s.notice) s.notice(message);
}

void attachInMemory(PrefsState& s) {
    s.persistent = false;
    if (auto failure = attach(nullptr, s.connection)) {
        Debug::logError("Prefs: cannot keep the store even in memory: " + failure->reason);
    }
}

bool openAt(PrefsState& s, const fs::path& file) {
    s.file = file;
    s.persistent = true;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // SQLite takes an empty file for a new store; a store file of ours is never empty, so
    // one that is has lost its progress, and the player hears of it.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0) {
        const std::string message = "Prefs: " + quoted(file) +
                                    " is empty (0 bytes): the progress it held is lost; a "
                                    "fresh store is started in it";
        Debug::logError(message);
        if (s.notice) s.notice(message);
    }

    auto failure = attach(&file, s.connection);
    if (!failure) return true;
    if (!failure->damaged && fs::exists(file, ec)) {
        // A store we cannot write may still be read: keep its progress for the session.
        if (!attachReadOnlyCopy(file, s.connection)) {
            s.persistent = false;
            tellCannotSave(s, "Prefs: " + quoted(file) + " cannot be written (" +
                                  failure->reason +
                                  "); its progress is kept for this session but nothing new "
                                  "will be saved");
            return false;
        }
    }
    if (failure->damaged) {
        std::string moveError;
        if (auto aside = setAside(file, moveError)) {
            Debug::logError("Prefs: " + quoted(file) + " is damaged or unreadable (" +
                            failure->reason + "); moved aside as " + quoted(*aside) +
                            " and a fresh store started");
            failure = attach(&file, s.connection);
            if (!failure) return true;
        } else {
            Debug::logError("Prefs: " + quoted(file) + " is damaged or unreadable (" +
                            failure->reason + ") and cannot be moved aside (" + moveError +
                            "); it is left as it is");
        }
    }
    tellCannotSave(s, "Prefs: cannot open " + quoted(file) + " (" + failure->reason +
                          "); progress will not be saved this session");
    attachInMemory(s);
    return false;
}

fs::path defaultPath() {
    auto& s = prefsState();
    if (!s.chosenPath.empty()) return s.chosenPath;
    if (const char* env = std::getenv(kPathVariable); env && *env) return fs::path(env);
    return Application::persistentDataPath() / kFileName;
}

// Binds text as a text even when it is empty (a null pointer would bind SQL NULL).
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The statement, opening the store on first use; null when no store could be had at all.
sqlite3_stmt* preparedStatement(StatementId id) {
    auto& s = prefsState();
    if (s.connection.db == nullptr) openAt(s, defaultPath());
    return s.connection.statements[id];
}

sqlite3_stmt* statementFor(StatementId id, std::string_view key) {
    sqlite3_stmt* found = preparedStatement(id);
    if (found != nullptr) bindText(found, 1, key);
    return found;
}

void finish(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void reportFailure(std::string_view doing, std::string_view key) {
    auto& s = prefsState();
    const std::string message = "Prefs: cannot " + std::string(doing) + " \"" +
                                std::string(key) + "\" in " + quoted(s.file) + ": " +
                                sqlite3_errmsg(s.connection.db);
    if (doing == "read")
        Debug::logError(message);
    else
        tellCannotSave(s, message + "; progress will not be saved");
}

// Whether the writes so far reach the file.
bool saving() { return prefsState().persistent; }

// Steps the lookup of key; true with the statement on its row when the key exists.
bool lookUp(sqlite3_stmt* statement, std::string_view key) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) reportFailure("read", key);
    return false;
}

bool put(sqlite3_stmt* statement, std::string_view key) {
    const bool stored = sqlite3_step(statement) == SQLITE_DONE;
    if (!stored) reportFailure("write", key);
    finish(statement);
    return stored && saving();
}

}  // namespace

std::int32_t Prefs::getInt(std::string_view key, std::int32_t defaultValue) {
    sqlite3_stmt* statement = statementFor(kGet, key);
    if (statement == nullptr) return defaultValue;
    std::int32_t value = defaultValue;
    if (lookUp(statement, key) && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
        value = sqlite3_column_int(statement, 0);
    }
    finish(statement);
    return value;
}

bool Prefs::setInt(std::string_view key, std::int32_t value) {
    sqlite3_stmt* statement = statementFor(kPut, key);
    if (statement == nullptr) return false;
    sqlite3_bind_int(statement, 2, value);
    return put(statement, key);
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    sqlite3_stmt* statement = statementFor(kGet, key);
    if (statement == nullptr) return std::string(defaultValue);
    std::string value(defaultValue);
    if (lookUp(statement, key) && sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
        value = columnText(statement, 0);
    }
    finish(statement);
    return value;
}

bool Prefs::setString(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = statementFor(kPut, key);
    if (statement == nullptr) return false;
    bindText(statement, 2, value);
    return put(statement, key);
}

bool Prefs::hasKey(std::string_view key) {
    sqlite3_stmt* statement = statementFor(kGet, key);
    if (statement == nullptr) return false;
    const bool found = lookUp(statement, key);
    finish(statement);
    return found;
}

bool Prefs::deleteAll() {
    sqlite3_stmt* deleteAllKeys = preparedStatement(kDeleteAll);
    if (deleteAllKeys == nullptr) return false;
    const bool deleted = sqlite3_step(deleteAllKeys) == SQLITE_DONE;
    if (!deleted) {
        auto& s = prefsState();
        tellCannotSave(s, "Prefs: cannot delete the keys in " + quoted(s.file) + ": " +
                              sqlite3_errmsg(s.connection.db) + "; progress will not be saved");
    }
    finish(deleteAllKeys);
    return deleted && saving();
}

bool Prefs::save() {
    auto& s = prefsState();
    if (s.connection.db == nullptr) preparedStatement(kGet);
    if (s.connection.db == nullptr || !s.persistent) return false;
    const int rc = sqlite3_wal_checkpoint_v2(s.connection.db, nullptr, SQLITE_CHECKPOINT_FULL,
                                             nullptr, nullptr);
    if (rc != SQLITE_OK) {
        tellCannotSave(s, "Prefs: cannot flush " + quoted(s.file) + ": " +
                              sqlite3_errmsg(s.connection.db) + "; progress will not be saved");
        return false;
    }
    return true;
}

bool Prefs::canSave() {
    auto& s = prefsState();
    if (s.connection.db == nullptr) preparedStatement(kGet);
    return s.persistent;
}

void Prefs::setNoticeHandler(std::function<void(const std::string&)> handler) {
    prefsState().notice = std::move(handler);
}

bool Prefs::open(const std::filesystem::path& path) {
    close();
    auto& s = prefsState();
    s.chosenPath = path;
    return openAt(s, defaultPath());
}

void Prefs::close() {
    auto& s = prefsState();
    release(s.connection, false);
    s.file.clear();
    s.persistent = false;
    s.toldCannotSave = false;
}

bool Prefs::isOpen() { return prefsState().connection.db != nullptr; }

std::filesystem::path Prefs::path() {
    auto& s = prefsState();
    if (s.connection.db != nullptr) return s.file;
    return defaultPath();
}

void Prefs::resetClassWide() {
    close();
    prefsState().chosenPath.clear();
    prefsState().notice = nullptr;
}

}  // namespace platform
