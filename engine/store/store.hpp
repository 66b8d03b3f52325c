#pragma once

#include "engine/store/sqlite.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Log;

// The saved progress store: one persistent key-value store per installation.
// Each key holds one value of one of three types (32-bit int, 32-bit float,
// text); the types stay distinct, so reading a key as another type than the
// one it holds gives the reader's default.
//
// Reads are answered from memory. Writes update memory at once and are queued;
// flush() commits every queued change in one SQLite transaction (WAL mode,
// synchronous=NORMAL), after which the values survive the process being killed.
// A flush only appends to the write-ahead log. Copying the log back into the
// database file (a checkpoint) and starting the log over both sync the disk,
// a stall worth most of a frame, so they happen only in sync_full(), which
// the engine calls at scene load and quit; a flush does it only when the log
// reaches a hard cap (far more flushes than a scene makes), so the file stays
// bounded.
//
// Main thread only; no locking.
class Store {
public:
    // Opens (creating if needed) <dir>/progress.db. A file that SQLite opens
    // and finds damaged (not a database, failing PRAGMA integrity_check, a
    // table of another shape) is renamed aside to
    // progress.db.corrupt-YYYYMMDD-HHMMSS (with its -wal/-shm), never deleted;
    // a fresh store starts and the log warns, naming the old and new file.
    // Returns nullptr, with the reason and what to do in *error, when the file
    // or its folder may not be read and written by this user, when another
    // process has it locked (a second game on the same folder is refused
    // outright, by a lock on the file itself), or when the medium fails (disk full, I/O errors);
    // in those cases nothing is moved or changed.
    static std::unique_ptr<Store> open(const std::filesystem::path& dir, Log& log, std::string* error = nullptr);
    // An in-memory store for tests that need no file (same behaviour, nothing kept).
    static std::unique_ptr<Store> in_memory(Log& log);

    ~Store(); // flushes and syncs fully

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    using Value = std::variant<std::int32_t, float, std::string>;

    int read_int(std::string_view key, int def = 0) const;
    float read_float(std::string_view key, float def = 0.0f) const;
    std::string read_string(std::string_view key, std::string_view def = "") const;

    void write_int(std::string_view key, int value);
    void write_float(std::string_view key, float value);
    void write_string(std::string_view key, std::string_view value);

    bool exists(std::string_view key) const;
    void remove(std::string_view key);

    // Commits every write/remove made so far in ONE transaction. On failure
    // (disk full, I/O error) logs an error and keeps the changes queued for the
    // next flush.
    void flush();
    // flush(), then a full checkpoint with fsync (power-loss safe), then the
    // log starts over, so the next flush pays for no sync. Called at scene
    // load and quit.
    void sync_full();

    // The database file (empty for an in-memory store).
    const std::filesystem::path& file() const;

    // Number of keys with changes not yet committed (0 after a good flush).
    std::size_t pending_changes() const { return m_dirty.size(); }
    // While flushes fail, why, in words a player can act on ("the disk is
    // full"); empty once a flush succeeds again.
    const std::string& save_problem() const { return m_save_problem; }
    // Number of keys currently held.
    std::size_t size() const { return m_values.size(); }
    // Every key held with its value, in key order.
    std::vector<std::pair<std::string, Value>> entries() const;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
    using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

    Store(Log& log, sqlite::Connection db, std::filesystem::path file);

    template <class T>
    void put(std::string_view key, T&& value);
    void mark_dirty(std::string_view key);
    // False with SQLite's account in `why` and the player's in `cause`.
    bool commit_pending(std::string& why, std::string& cause);
    void finalize_statements();
    void checkpoint();
    static int on_wal_commit(void* store, sqlite3* db, const char* schema, int frames);

    friend struct StoreOpener;

    Log& m_log;
    sqlite::Connection m_db;
    std::filesystem::path m_file;
    StringMap<Value> m_values;
    StringSet m_dirty; // keys changed since the last good flush; absent from m_values = removed
    sqlite::Statement m_begin;
    sqlite::Statement m_commit;
    sqlite::Statement m_rollback;
    sqlite::Statement m_upsert;
    sqlite::Statement m_delete;
    int m_failed_flushes = 0;   // consecutive failed flushes (the error is logged once per streak)
    std::string m_save_problem; // the last failed flush's cause in words; empty after a good one
    int m_wal_frames = 0;       // pages that flushes have added to the log since it last started over
    int m_lock_fd = -1;         // holds the store file's lock until the store closes
};

// Default folder: $XDG_DATA_HOME/bearblade, else $HOME/.local/share/bearblade
// (HOME, else the user's home folder in the user database), else
// bearblade-data in the working folder; empty when none of those is there.
std::filesystem::path default_data_dir();

} // namespace engine
