#include "engine/io/Prefs.h"

#include "engine/io/UserData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace th {
namespace {

namespace fs = std::filesystem;

// Stored in the database header, so a file can be told apart from other programs' databases by
// reading its first 100 bytes, without handing it to SQLite. "THPF": Trailhaul prefs.
constexpr uint32_t kApplicationId = 0x54485046;
constexpr int kSchemaVersion = 1;

// STRICT with an ANY column keeps each value's own type, so one column holds both kinds and a
// set replaces the type along with the value. The check keeps outside edits within int32.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, "
    "CHECK (typeof(value) = 'text' OR "
    "(typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))) STRICT, WITHOUT ROWID";

constexpr std::array<const char*, 3> kSideFileSuffixes = {"-wal", "-shm", "-journal"};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a cached statement when the caller is done with it. A SELECT left un-reset would keep
// its read snapshot open: later reads would miss other processes' writes and checkpoints stall.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(statement, column)));
}

// A stored value keeps its own type: integers come back as Int, everything else as String.
void ReadValue(sqlite3_stmt* statement, int column, PrefsEntry& entry) {
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
        entry.type = PrefsType::Int;
        entry.intValue = int32_t(sqlite3_column_int64(statement, column));
    } else {
        entry.type = PrefsType::String;
        entry.stringValue = ColumnText(statement, column);
    }
}

// An empty view may have no data pointer, which SQLite would bind as NULL rather than "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), int(text.size()), SQLITE_STATIC);
}

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Errno() {
    return std::strerror(errno);
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

uint32_t BigEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the file and its side files to the first free "<path>.corrupt-<stamp>[-N]" name. The side
// files go first: if we are stopped half way, the main file is still where it was and is judged
// again next time, and nothing is left behind to be replayed into a fresh store.
bool MoveAside(const std::string& path, std::string& target, std::string& error) {
    std::string base = path + ".corrupt-" + LocalStamp();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        bool taken = Exists(target);
        for (const char* suffix : kSideFileSuffixes)
            taken = taken || Exists(target + suffix);
        if (taken) continue;
        for (const char* suffix : kSideFileSuffixes) {
            std::string side = path + suffix;
            if (Exists(side) && !RenameNoReplace(side, target + suffix)) {
                error = "cannot move " + side + ": " + Errno();
                return false;
            }
        }
        if (RenameNoReplace(path, target)) return true;
        if (errno != EEXIST) {
            error = "cannot move it: " + Errno();
            return false;
        }
    }
    error = "no free name to move it to";
    return false;
}

// Creates the missing folders above `path`, private to the player as the XDG base directory
// rules ask.
bool MakeParents(const std::string& path, std::string& error) {
    fs::path parent = fs::path(path).parent_path();
    fs::path partial;
    for (const fs::path& part : parent) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + partial.string() + ": " + Errno();
            return false;
        }
    }
    return true;
}

// Empty: a database with nothing in it yet (new, or rolled back to nothing after a crash during
// its first write), which is not a store yet but may become one.
enum class Verdict { Valid, Empty, NotAStore, Failed };

struct Check {
    Verdict verdict = Verdict::Valid;
    std::string reason;
    int code = SQLITE_OK;
};

// SQLite's answers when a file can be read but what it needs for writing cannot be had: the
// file or its folder (where the log's side files go) is read-only.
bool IsUnwritable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// Why a store that opened for reading cannot be written, for the log line.
std::string UnwritableReason(const std::string& path, const std::string& sqliteMessage) {
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return "it is read-only";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return "its folder " + folder + " is read-only";
    return "it cannot be written (" + sqliteMessage + ")";
}

// Judges a non-empty file from its header alone, so that another program's database or a random
// file is never opened by SQLite (which could roll back its journal or leave side files).
Check CheckHeader(const std::string& path, uintmax_t size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {Verdict::Failed, "cannot read it: " + Errno()};
    unsigned char header[100] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.bad()) return {Verdict::Failed, "cannot read it: " + Errno()};
    if (size < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0)
        return {Verdict::NotAStore, "it is not an SQLite database"};
    if (BigEndian(header + 68, 4) != kApplicationId)
        return {Verdict::NotAStore, "it is another program's SQLite database"};
    uint32_t pageSize = BigEndian(header + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return {Verdict::NotAStore, "its header is damaged"};
    if (size % pageSize != 0)
        return {
            Verdict::NotAStore,
            Format("it is truncated ({0} bytes is not a whole number of {1}-byte pages)", size, pageSize)};
    return {};
}

} // namespace

struct Prefs::Connection {
    sqlite3* db = nullptr;
    Statement read;
    Statement write;
    Statement eraseAll;
    Statement readAll;

    ~Connection() {
        read.reset();
        write.reset();
        eraseAll.reset();
        readAll.reset();
        if (db) sqlite3_close_v2(db);
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    Check Fail(int code) const {
        return {IsDamage(code) ? Verdict::NotAStore : Verdict::Failed,
                IsDamage(code) ? "it is damaged (SQLite: " + Error() + ")" : Error(), code};
    }

    bool InMemory() const {
        const char* file = sqlite3_db_filename(db, "main");
        return !file || !*file;
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a query that returns one integer (a pragma).
    int QueryInt(const char* sql, int64_t& value) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Statement statement(raw);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
        value = sqlite3_column_int64(raw, 0);
        return SQLITE_OK;
    }

    int Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    // Writes the header marks and the table into a database that has nothing yet, in one
    // transaction in rollback-journal mode, so the main file's header carries our id from the
    // first commit on. Another process creating the same store at once is seen and left alone.
    Check InitializeIfEmpty() {
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return Fail(rc);
        int64_t objects = 0;
        int64_t id = 0;
        rc = QueryInt("SELECT count(*) FROM sqlite_schema", objects);
        if (rc == SQLITE_OK) rc = QueryInt("PRAGMA application_id", id);
        if (rc == SQLITE_OK && objects == 0 && id == 0) {
            std::string sql = Format("PRAGMA application_id = {0}; PRAGMA user_version = {1}; {2};",
                                     int32_t(kApplicationId), kSchemaVersion, kCreateTable);
            rc = Exec(sql.c_str());
        }
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        if (rc == SQLITE_OK) return {};
        Check failure = Fail(rc);
        Exec("ROLLBACK");
        return failure;
    }

    Check Validate() {
        int64_t id = 0;
        int64_t version = 0;
        int64_t objects = 0;
        int rc = QueryInt("PRAGMA application_id", id);
        if (rc == SQLITE_OK) rc = QueryInt("PRAGMA user_version", version);
        if (rc == SQLITE_OK) rc = QueryInt("SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) return Fail(rc);
        if (id == 0 && version == 0 && objects == 0) return {Verdict::Empty, "it is empty"};
        if (uint32_t(id) != kApplicationId)
            return {Verdict::NotAStore, "it is another program's SQLite database"};
        if (version != kSchemaVersion)
            return {Verdict::NotAStore,
                    Format("it has format version {0}, which this game does not read", version)};

        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &raw, nullptr);
        Statement schema(raw);
        if (rc != SQLITE_OK) return Fail(rc);
        int rows = 0;
        bool ours = true;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            ++rows;
            ours = ours && ColumnText(raw, 0) == "table" && ColumnText(raw, 1) == "prefs" &&
                   ColumnText(raw, 2) == kCreateTable;
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        if (rows != 1 || !ours) return {Verdict::NotAStore, "its tables are not the ones this game writes"};

        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
        Statement check(raw);
        if (rc != SQLITE_OK) return Fail(rc);
        rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) return Fail(rc);
        std::string result = ColumnText(raw, 0);
        if (result != "ok") return {Verdict::NotAStore, "it is damaged (integrity check: " + result + ")"};
        return {};
    }

    // SQLITE_OK with no entry for a missing key.
    int ReadEntry(std::string_view key, std::optional<PrefsEntry>& out) {
        sqlite3_stmt* statement = read.get();
        StatementUse use(statement);
        BindText(statement, 1, key);
        int rc = sqlite3_step(statement);
        out.reset();
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (rc != SQLITE_ROW) return rc;
        PrefsEntry& entry = out.emplace();
        entry.key = key;
        ReadValue(statement, 0, entry);
        return SQLITE_OK;
    }

    int Store(std::string_view key, const PrefsEntry& entry) {
        sqlite3_stmt* statement = write.get();
        StatementUse use(statement);
        BindText(statement, 1, key);
        if (entry.type == PrefsType::Int)
            sqlite3_bind_int(statement, 2, entry.intValue);
        else
            BindText(statement, 2, entry.stringValue);
        int rc = sqlite3_step(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int PrepareAll() {
        int rc = Prepare("SELECT value FROM prefs WHERE key = ?1", read);
        if (rc == SQLITE_OK)
            rc = Prepare("INSERT INTO prefs(key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         write);
        if (rc == SQLITE_OK) rc = Prepare("DELETE FROM prefs", eraseAll);
        if (rc == SQLITE_OK) rc = Prepare("SELECT key, value FROM prefs ORDER BY key", readAll);
        return rc;
    }

    // Opens the file without moving anything. On success `connection` is ready for use.
    // ExistingOnly reads a store it cannot write through a copy in memory; the other modes fail
    // on such a store.
    static PrefsOpenResult OpenFile(const std::string& path, PrefsOpenMode mode, const PrefsOptions& options,
                                    std::unique_ptr<Connection>& connection);

    // A new in-memory store holding everything `from` reads, its log included.
    static std::unique_ptr<Connection> CopyToMemory(Connection& from, std::string& error);

    // Reads a store that cannot be written (the file or its folder is read-only). SQLite reads a
    // log only through a shared-memory file next to it, which it could not make there or could
    // not remove again, so the store and its log are copied to a private folder, opened there
    // and taken into memory: reads see what was committed when the store was opened.
    static Check ReadThroughCopy(const std::string& path, std::unique_ptr<Connection>& connection);
};

std::unique_ptr<Prefs::Connection> Prefs::Connection::CopyToMemory(Connection& from, std::string& error) {
    auto copy = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(":memory:", &copy->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy->db, "main", from.db, "main");
        if (!backup) {
            rc = sqlite3_errcode(copy->db);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup) == SQLITE_OK && rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
    }
    if (rc == SQLITE_OK) rc = copy->PrepareAll();
    if (rc != SQLITE_OK) {
        // The backup reports its errors on the connection it writes to.
        error = "cannot copy it into memory: " + copy->Error();
        return nullptr;
    }
    return copy;
}

Check Prefs::Connection::ReadThroughCopy(const std::string& path, std::unique_ptr<Connection>& connection) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    std::string folder = (ec ? fs::path("/tmp") : base).string() + "/trailhaul-prefs.XXXXXX";
    if (!::mkdtemp(folder.data()))
        return {Verdict::Failed, "cannot make a folder to read it from: " + Errno()};
    struct Remove {
        const std::string& folder;
        ~Remove() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remove{folder};

    const std::string copyPath = folder + "/prefs.db";
    for (const char* suffix : {"", "-wal"}) {
        if (*suffix && !Exists(path + suffix)) continue;
        fs::copy_file(path + suffix, copyPath + suffix, ec);
        if (ec) return {Verdict::Failed, "cannot copy it to read it: " + ec.message()};
    }
    Connection onCopy;
    int rc = sqlite3_open_v2(copyPath.c_str(), &onCopy.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return onCopy.Fail(rc);
    sqlite3_extended_result_codes(onCopy.db, 1);
    Check check = onCopy.Validate();
    if (check.verdict == Verdict::Empty) check = {Verdict::NotAStore, "it is empty"};
    if (check.verdict != Verdict::Valid) return check;
    std::string error;
    connection = CopyToMemory(onCopy, error);
    if (!connection) return {Verdict::Failed, error};
    return {};
}

PrefsOpenResult Prefs::Connection::OpenFile(const std::string& path, PrefsOpenMode mode,
                                            const PrefsOptions& options,
                                            std::unique_ptr<Connection>& connection) {
    PrefsOpenResult result;
    auto fail = [&](PrefsOpenStatus status, const std::string& why) {
        result.status = status;
        result.message = status == PrefsOpenStatus::NotAStore
                             ? "Preferences file " + path + " is not a valid save store (" + why + ")"
                             : "Could not open preferences file " + path + ": " + why;
        connection.reset();
        return std::move(result);
    };

    struct stat info;
    bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return fail(PrefsOpenStatus::Failed, Errno());
    // Failed rather than NotAStore: a folder given by mistake must never be moved aside.
    if (exists && !S_ISREG(info.st_mode)) return fail(PrefsOpenStatus::Failed, "it is not a regular file");
    uintmax_t size = exists ? uintmax_t(info.st_size) : 0;

    // A zero-length file is what SQLite itself makes of a new database, so it counts as no store.
    bool empty = !exists || size == 0;
    if (empty && mode == PrefsOpenMode::ExistingOnly) {
        result.status = PrefsOpenStatus::Missing;
        result.message = "Preferences file " + path + (exists ? " is empty" : " does not exist");
        return result;
    }
    if (!empty) {
        Check header = CheckHeader(path, size);
        if (header.verdict == Verdict::NotAStore) return fail(PrefsOpenStatus::NotAStore, header.reason);
        if (header.verdict == Verdict::Failed) return fail(PrefsOpenStatus::Failed, header.reason);
    }
    std::string error;
    if (empty && !MakeParents(path, error)) return fail(PrefsOpenStatus::Failed, error);

    // A log that was there before us may hold the file's own last commits.
    bool hadLog = Exists(path + "-wal");
    const bool reads = mode == PrefsOpenMode::ExistingOnly;
    auto connect = [&](int flags) {
        connection = std::make_unique<Connection>();
        int rc = sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(connection->db, 1);
        sqlite3_busy_timeout(connection->db, options.busyTimeoutMs);
        // Until the file is known to be ours, closing must not checkpoint that log into it.
        // Without one, closing normally removes the side files SQLite made while we looked.
        if (hadLog) sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return SQLITE_OK;
    };
    // Reading tools open for writing too: a connection that may write removes the side files it
    // made when it closes.
    int rc = connect(SQLITE_OPEN_READWRITE | (empty ? SQLITE_OPEN_CREATE : 0));
    if (rc != SQLITE_OK) return fail(PrefsOpenStatus::Failed, connection->Error());

    // SQLite opens a file it may not write read-only without saying so: every set would fail,
    // and reading would leave side files behind that it cannot remove (made read-only like the
    // file, they would keep the store read-only once the file is writable again). Nothing has
    // been read yet, so nothing has been made.
    Check check = sqlite3_db_readonly(connection->db, "main") == 1
                      ? Check{Verdict::Failed, "read-only", SQLITE_READONLY}
                      // Not only new files are empty: a crash during a store's very first commit
                      // leaves a journal whose rollback takes the file back to nothing.
                      : connection->Validate();
    if (check.verdict == Verdict::Failed && IsUnwritable(check.code)) {
        if (!reads) {
            check.reason = UnwritableReason(path, check.reason);
        } else {
            connection.reset();
            check = ReadThroughCopy(path, connection);
            if (check.verdict == Verdict::Valid) {
                result.status = PrefsOpenStatus::Opened;
                return result;
            }
        }
    }
    if (check.verdict == Verdict::Empty && mode != PrefsOpenMode::ExistingOnly) {
        check = connection->InitializeIfEmpty();
        if (check.verdict == Verdict::Valid) check = connection->Validate();
    }
    if (check.verdict == Verdict::Empty && mode == PrefsOpenMode::ExistingOnly) {
        connection.reset();
        result.status = PrefsOpenStatus::Missing;
        result.message = "Preferences file " + path + " is empty";
        return result;
    }
    if (check.verdict == Verdict::NotAStore) return fail(PrefsOpenStatus::NotAStore, check.reason);
    if (check.verdict != Verdict::Valid) return fail(PrefsOpenStatus::Failed, check.reason);
    sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Each commit syncs the log before it returns; that is what makes a returned set survive a
    // power cut, not only a crash.
    if (sqlite3_db_readonly(connection->db, "main") != 1) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(connection->db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
        Statement journal(raw);
        if (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
            if (ColumnText(raw, 0) != "wal")
                Log::Warning("Preferences file " + path +
                             " cannot use a write-ahead log; saving with a rollback journal instead");
            rc = SQLITE_OK;
        }
        journal.reset();
        if (rc == SQLITE_OK) rc = connection->Exec("PRAGMA synchronous = FULL");
    }
    if (rc == SQLITE_OK) rc = connection->PrepareAll();
    if (rc != SQLITE_OK) return fail(PrefsOpenStatus::Failed, connection->Error());
    result.status = PrefsOpenStatus::Opened;
    return result;
}

namespace {

std::unique_ptr<Prefs>& CurrentSlot() {
    static std::unique_ptr<Prefs> current;
    return current;
}

} // namespace

Prefs::Prefs(std::string path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Prefs::~Prefs() = default;

std::string Prefs::DefaultPath() { return UserDataDir() + "/prefs.db"; }

PrefsOpenResult Prefs::Open(const std::string& path, PrefsOpenMode mode, const PrefsOptions& options) {
    std::unique_ptr<Connection> connection;
    PrefsOpenResult result = Connection::OpenFile(path, mode, options, connection);
    if (result.status == PrefsOpenStatus::Opened) {
        result.prefs.reset(new Prefs(path, std::move(connection)));
        return result;
    }
    if (mode != PrefsOpenMode::Recover) return result;

    auto unsaved = [&](const std::string& message) {
        Log::Error(message + "; this run's preferences will not be saved");
        result.prefs = InMemory();
        result.status = PrefsOpenStatus::Failed;
        result.message = message;
        return std::move(result);
    };
    if (result.status == PrefsOpenStatus::Failed) {
        // A store that can still be read is played from a copy, so the player keeps what they
        // have; only this run's progress is lost, and the line says so.
        PrefsOpenResult readable =
            Connection::OpenFile(path, PrefsOpenMode::ExistingOnly, options, connection);
        std::string error;
        std::unique_ptr<Connection> copy;
        if (readable.status == PrefsOpenStatus::Opened)
            copy =
                connection->InMemory() ? std::move(connection) : Connection::CopyToMemory(*connection, error);
        if (!copy) return unsaved(result.message);
        Log::Error(result.message + "; playing from a copy of it, and nothing will be saved this run");
        result.prefs.reset(new Prefs("", std::move(copy)));
        result.status = PrefsOpenStatus::ReadOnly;
        return result;
    }

    std::string error;
    if (!MoveAside(path, result.movedTo, error)) {
        result.movedTo.clear();
        return unsaved(result.message + " and " + error);
    }
    Log::Error(result.message + "; moved it to " + result.movedTo + " and started with an empty store");

    PrefsOpenResult fresh = Connection::OpenFile(path, PrefsOpenMode::CreateIfMissing, options, connection);
    if (fresh.status != PrefsOpenStatus::Opened) return unsaved(fresh.message);
    result.prefs.reset(new Prefs(path, std::move(connection)));
    result.status = PrefsOpenStatus::MovedAside;
    return result;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    auto connection = std::make_unique<Connection>();
    int rc =
        sqlite3_open_v2(":memory:", &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && connection->InitializeIfEmpty().verdict != Verdict::Valid) rc = SQLITE_ERROR;
    if (rc == SQLITE_OK) rc = connection->PrepareAll();
    // Without SQLite the store still answers: reads give the missing values, writes log.
    if (rc != SQLITE_OK) {
        Log::Error("Could not create the in-memory preference store: " + connection->Error());
        connection.reset();
    }
    return std::unique_ptr<Prefs>(new Prefs("", std::move(connection)));
}

void Prefs::Use(std::unique_ptr<Prefs> store) {
    CurrentSlot() = std::move(store);
}

Prefs& Prefs::Current() {
    std::unique_ptr<Prefs>& current = CurrentSlot();
    if (!current) current = InMemory();
    return *current;
}

int32_t Prefs::GetInt(std::string_view key) {
    return Current().ReadInt(key);
}
void Prefs::SetInt(std::string_view key, int32_t value) {
    Current().WriteInt(key, value);
}
std::string Prefs::GetString(std::string_view key) {
    return Current().ReadString(key);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Current().WriteString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Current().Contains(key);
}
void Prefs::DeleteAll() {
    Current().Clear();
}
int32_t Prefs::AddInt(std::string_view key, int32_t delta) {
    Prefs& current = Current();
    std::optional<int32_t> value = current.AddToInt(key, delta);
    return value ? *value : current.ReadInt(key);
}
PrefsTake Prefs::TakeInt(std::string_view key, int32_t amount) {
    return Current().TakeFromInt(key, amount);
}
PrefsTake Prefs::TakeIntAndSet(std::string_view key, int32_t amount, std::string_view setKey,
                               int32_t setValue) {
    return Current().TakeFromIntAndSet(key, amount, setKey, setValue);
}

std::optional<PrefsEntry> Prefs::Find(std::string_view key) const {
    if (!connection_) return std::nullopt;
    std::optional<PrefsEntry> entry;
    if (connection_->ReadEntry(key, entry) != SQLITE_OK)
        Log::Error(Format("Could not read preference \"{0}\": {1}", key, connection_->Error()));
    return entry;
}

int32_t Prefs::ReadInt(std::string_view key) const {
    std::optional<PrefsEntry> entry = Find(key);
    return entry && entry->type == PrefsType::Int ? entry->intValue : 0;
}

std::string Prefs::ReadString(std::string_view key) const {
    std::optional<PrefsEntry> entry = Find(key);
    return entry && entry->type == PrefsType::String ? std::move(entry->stringValue) : std::string();
}

bool Prefs::Contains(std::string_view key) const {
    return Find(key).has_value();
}

bool Prefs::WriteInt(std::string_view key, int32_t value) {
    PrefsEntry entry;
    entry.type = PrefsType::Int;
    entry.intValue = value;
    return Write(key, entry);
}

bool Prefs::WriteString(std::string_view key, std::string_view value) {
    PrefsEntry entry;
    entry.type = PrefsType::String;
    entry.stringValue = value;
    return Write(key, entry);
}

bool Prefs::Write(std::string_view key, const PrefsEntry& entry) {
    if (!connection_)
        return WriteFailed(Format("Could not save preference \"{0}\": the store is not available", key));
    if (connection_->Store(key, entry) != SQLITE_OK)
        return WriteFailed(Format("Could not save preference \"{0}\": {1}", key, connection_->Error()));
    return true;
}

bool Prefs::Clear() {
    if (!connection_) return WriteFailed("Could not delete the preferences: the store is not available");
    StatementUse use(connection_->eraseAll.get());
    if (sqlite3_step(connection_->eraseAll.get()) != SQLITE_DONE)
        return WriteFailed("Could not delete the preferences: " + connection_->Error());
    return true;
}

bool Prefs::WriteFailed(const std::string& message) {
    Log::Error(message);
    writeFailed_ = true;
    return false;
}

bool Prefs::UpdateInt(std::string_view key, const std::function<std::optional<int32_t>(int32_t)>& change,
                      int32_t& value, const std::optional<Alongside>& alongside) {
    if (!connection_)
        return WriteFailed(Format("Could not save preference \"{0}\": the store is not available", key));
    auto fail = [&] {
        std::string message = Format("Could not save preference \"{0}\": {1}", key, connection_->Error());
        if (!sqlite3_get_autocommit(connection_->db)) connection_->Exec("ROLLBACK");
        return WriteFailed(message);
    };
    // IMMEDIATE takes the write lock before the read: a deferred transaction would read first
    // and could then lose the race to write, or see a value another process is about to change.
    if (connection_->Exec("BEGIN IMMEDIATE") != SQLITE_OK) return fail();
    std::optional<PrefsEntry> entry;
    if (connection_->ReadEntry(key, entry) != SQLITE_OK) return fail();
    value = entry && entry->type == PrefsType::Int ? entry->intValue : 0;
    std::optional<int32_t> next = change(value);
    if (next) {
        PrefsEntry stored;
        stored.intValue = *next;
        if (connection_->Store(key, stored) != SQLITE_OK) return fail();
        if (alongside) {
            PrefsEntry also;
            also.intValue = alongside->value;
            if (connection_->Store(alongside->key, also) != SQLITE_OK) return fail();
        }
    }
    if (connection_->Exec("COMMIT") != SQLITE_OK) return fail();
    if (next) value = *next;
    return true;
}

std::optional<int32_t> Prefs::AddToInt(std::string_view key, int32_t delta) {
    int32_t value = 0;
    bool saved = UpdateInt(
        key,
        [delta](int32_t old) {
            return std::optional<int32_t>(std::clamp<int64_t>(int64_t(old) + delta, 0, INT32_MAX));
        },
        value);
    return saved ? std::optional<int32_t>(value) : std::nullopt;
}

PrefsTake Prefs::TakeFromInt(std::string_view key, int32_t amount) {
    return Take(key, amount, std::nullopt);
}

PrefsTake Prefs::TakeFromIntAndSet(std::string_view key, int32_t amount, std::string_view setKey,
                                   int32_t setValue) {
    return Take(key, amount, Alongside{setKey, setValue});
}

PrefsTake Prefs::Take(std::string_view key, int32_t amount, const std::optional<Alongside>& alongside) {
    assert(amount >= 0 && "Prefs::TakeFromInt: the amount to take must not be negative");
    bool tooFew = false;
    int32_t value = 0;
    bool saved = UpdateInt(
        key,
        [&](int32_t old) -> std::optional<int32_t> {
            tooFew = old < amount;
            if (tooFew) return std::nullopt;
            return old - amount;
        },
        value, alongside);
    return !saved ? PrefsTake::Failed : tooFew ? PrefsTake::TooFew : PrefsTake::Taken;
}

std::vector<PrefsEntry> Prefs::Entries() const {
    std::vector<PrefsEntry> entries;
    if (!connection_) return entries;
    sqlite3_stmt* statement = connection_->readAll.get();
    StatementUse use(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        PrefsEntry& entry = entries.emplace_back();
        entry.key = ColumnText(statement, 0);
        ReadValue(statement, 1, entry);
    }
    if (rc != SQLITE_DONE) Log::Error("Could not read the preferences: " + connection_->Error());
    return entries;
}

} // namespace th
