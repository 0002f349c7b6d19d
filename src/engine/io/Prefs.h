#pragma once
// The saved-preference store: 32-bit signed integers and strings under case-sensitive keys, kept
// in one SQLite file per player. The game reaches it through the static functions (GetInt,
// SetInt, ...), which act on the process-wide current store; tools and tests may also hold
// instances of their own.
//
// Semantics shared by both surfaces:
// - A missing integer reads 0, a missing string reads "".
// - A key holds one value of one type. Setting an integer on a key that held a string replaces
//   the string (and the other way round). Reading an integer from a string key reads 0, reading
//   a string from an integer key reads "".
// - Every set is its own transaction and is on disk when it returns (write-ahead log, full
//   sync): a crash, a kill or a power cut never loses a set that has returned. Reads always see
//   the file, so a value changed by the prefs tool while the game runs is read at once.
// - Failures never throw. A set that cannot be saved (disk full, read-only file, locked for
//   longer than the busy timeout) logs an error naming the key and SQLite's message, and leaves
//   what was saved before intact; a read that fails logs and returns the missing value.
// - A change that depends on the old value (the coin balance) goes through AddInt, TakeInt or
//   TakeIntAndSet, which read and write in one write transaction: a second copy of the game or
//   the prefs tool writing the same key in between waits for it instead of being overwritten.
// - Main thread only. Nothing here is shared with workers beyond the (thread-safe) log. Two
//   instances on one file each have their own connection and may run on different threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

enum class PrefsOpenMode {
    // The game. Creates a missing store. A file that is not a valid store (garbage, truncated,
    // another program's database) is never modified: it is moved aside, with its -wal, -shm and
    // -journal side files, to "<file>.corrupt-YYYYMMDD-HHMMSS" (plus "-N" if that name is
    // taken), an error is logged naming both paths, and a new empty store starts at the path.
    // Always hands back a store: if the file cannot be used at all, an in-memory one.
    Recover,
    // Tools that write: creates a missing store; refuses a file that is not a store, untouched.
    CreateIfMissing,
    // Tools that read: refuses a missing file as well, and creates nothing. A store that cannot
    // be written (a read-only file or folder) is read from a copy in memory taken at open, with
    // everything its log holds, and nothing is left next to it.
    ExistingOnly,
};

enum class PrefsOpenStatus {
    // A valid store, or a new empty one where there was no file or a zero-length one.
    Opened,
    // Recover only: the file was not a store and was moved to PrefsOpenResult::movedTo.
    MovedAside,
    // Recover only: the store can be read but not written (the file or its folder is read-only,
    // or the disk is). The store handed back is a copy of it in memory, so the player keeps what
    // they had for this run, and nothing is saved; an error is logged naming the file.
    ReadOnly,
    // ExistingOnly: no store at the path (no file, or a zero-length one).
    Missing,
    // CreateIfMissing and ExistingOnly: the file exists but is not a valid store. Untouched.
    NotAStore,
    // The file could not be read, created or moved (permissions, I/O error, locked, a folder).
    // Nothing on disk was changed, except in the rare case where Recover moved a bad file aside
    // (movedTo is then set) and could not create the new store. Recover hands back an in-memory
    // store, so the run goes on unsaved.
    Failed,
};

enum class PrefsType { Int, String };

struct PrefsEntry {
    std::string key;
    PrefsType type = PrefsType::Int;
    int32_t intValue = 0;
    std::string stringValue;
};

// What TakeInt did.
enum class PrefsTake {
    Taken,  // the key held at least the amount, and now holds that much less
    TooFew, // the key held less than the amount; nothing changed
    Failed, // it could not be read or saved (logged); nothing changed
};

struct PrefsOptions {
    // How long a set or an open waits while another process (the prefs tool, a second copy of
    // the game) holds the file's write lock, before it fails.
    int busyTimeoutMs = 5000;
};

class Prefs;

struct PrefsOpenResult {
    // Set for Opened, MovedAside and ReadOnly, and by Recover also for Failed; null otherwise.
    std::unique_ptr<Prefs> prefs;
    PrefsOpenStatus status = PrefsOpenStatus::Failed;
    // Why the status is not Opened, in a sentence naming the file; empty for Opened.
    std::string message;
    // Where Recover moved an invalid file; empty if it moved nothing.
    std::string movedTo;
};

class Prefs {
public:
    // "$XDG_DATA_HOME/trailhaul/prefs.db", or "~/.local/share/trailhaul/prefs.db" when
    // XDG_DATA_HOME is unset, empty or relative. Creates nothing: opening creates the folders.
    static std::string DefaultPath();

    // Opens the store at `path`. Missing parent folders are created (mode 0700) by the modes that
    // create. Recover logs what it did about a bad file; the other modes leave reporting to the
    // caller through the result's message.
    static PrefsOpenResult Open(const std::string& path, PrefsOpenMode mode = PrefsOpenMode::Recover,
                                const PrefsOptions& options = {});
    // A new empty store that lives in memory and is gone with the instance.
    static std::unique_ptr<Prefs> InMemory();

    // The process-wide current store, used by the static functions below. Until Use is called
    // (or after Use(nullptr)) it is an empty in-memory store, so tests and headless runs work
    // without a file. Use closes the previous store.
    static void Use(std::unique_ptr<Prefs> store);
    static Prefs& Current();

    static int32_t GetInt(std::string_view key);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();
    // Counters that never go negative (the coin balance), each in one write transaction from
    // the read to the write. A missing key or a text counts as 0. AddInt adds delta, keeping the
    // result within 0..INT32_MAX, and returns what the key holds afterwards (the old value if
    // the change could not be saved, which is logged). TakeInt takes amount (0 or more) off only
    // if the key holds at least that much, so "enough coins?" and paying cannot be split.
    static int32_t AddInt(std::string_view key, int32_t delta);
    static PrefsTake TakeInt(std::string_view key, int32_t amount);
    // TakeInt that, when it takes, also sets the integer `setKey` to `setValue` in the same
    // transaction: a purchase pays and delivers together, or neither happens.
    static PrefsTake TakeIntAndSet(std::string_view key, int32_t amount, std::string_view setKey,
                                   int32_t setValue);

    // The same operations on this instance. They have their own names because a member cannot
    // share a static function's name and parameters. Writes return false after logging.
    int32_t ReadInt(std::string_view key) const;
    std::string ReadString(std::string_view key) const;
    std::optional<PrefsEntry> Find(std::string_view key) const;
    bool Contains(std::string_view key) const;
    bool WriteInt(std::string_view key, int32_t value);
    bool WriteString(std::string_view key, std::string_view value);
    bool Clear();
    // Return nullopt after logging when the change could not be saved.
    std::optional<int32_t> AddToInt(std::string_view key, int32_t delta);
    PrefsTake TakeFromInt(std::string_view key, int32_t amount);
    PrefsTake TakeFromIntAndSet(std::string_view key, int32_t amount, std::string_view setKey,
                                int32_t setValue);
    // Every entry, sorted by key in byte order.
    std::vector<PrefsEntry> Entries() const;

    // The file this store is on; empty for an in-memory store (also for the copy of a read-only
    // file).
    const std::string& Path() const { return path_; }
    // False while everything set here is on disk; true for an in-memory store and, on a file,
    // from the first set that failed on. What a run reports as saved must check it.
    bool Unsaved() const { return path_.empty() || writeFailed_; }

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

private:
    struct Connection;
    Prefs(std::string path, std::unique_ptr<Connection> connection);
    bool Write(std::string_view key, const PrefsEntry& entry);
    // A second integer that UpdateInt saves along with the key's new value.
    struct Alongside {
        std::string_view key;
        int32_t value;
    };
    // Runs `change` on the integer under key inside one write transaction and saves what it
    // returns, and `alongside` with it; nullopt from it leaves both as they were. False (logged)
    // if that failed.
    bool UpdateInt(std::string_view key, const std::function<std::optional<int32_t>(int32_t)>& change,
                   int32_t& value, const std::optional<Alongside>& alongside = std::nullopt);
    PrefsTake Take(std::string_view key, int32_t amount, const std::optional<Alongside>& alongside);
    bool WriteFailed(const std::string& message);

    std::string path_;
    std::unique_ptr<Connection> connection_;
    bool writeFailed_ = false;
};

} // namespace th
