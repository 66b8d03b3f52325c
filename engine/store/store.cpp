#include "engine/store/store.hpp"

#include "engine/core/log.hpp"
#include "engine/store/sqlite.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/store/web_saves.hpp"
#endif

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* k_file_name = "progress.db";
// How long open may wait for another process's lock, and then each flush: the
// game's main thread must not stall long behind a second running instance.
constexpr int k_busy_timeout_ms = 2000;
constexpr int k_flush_busy_timeout_ms = 250;
// The write-ahead log grows by a page (4 KiB) or so per flush until the next
// scene load; past this many pages a flush checkpoints at once, one stalled
// frame rather than a file that grows without end.
constexpr int k_log_pages_cap = 32768;
// What the log file is cut back to when it starts over.
constexpr const char* k_sql_log_size_limit = "PRAGMA journal_size_limit=1048576";

// The type column. The values are part of the file format: never renumber.
enum ValueType : int { k_type_int = 1, k_type_float = 2, k_type_text = 3 };

// Everything the store's SQL ever says. Keys and values are always bound
// parameters; none of them ever becomes part of SQL text.
constexpr const char* k_sql_schema =
    "CREATE TABLE IF NOT EXISTS progress("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value" // no declared type: INTEGER, REAL or TEXT kept exactly as stored
    ") WITHOUT ROWID";
constexpr const char* k_sql_load = "SELECT key, type, value FROM progress";
constexpr const char* k_sql_begin = "BEGIN IMMEDIATE";
constexpr const char* k_sql_commit = "COMMIT";
constexpr const char* k_sql_rollback = "ROLLBACK";
constexpr const char* k_sql_upsert =
    "INSERT INTO progress(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* k_sql_delete = "DELETE FROM progress WHERE key = ?1";
// The database header's user version, which the store does not use: written
// back unchanged, it is a write that changes no content.
constexpr const char* k_sql_user_version = "PRAGMA user_version";

std::string quoted(const fs::path& p) {
    std::string r = p.string();
    r.insert(r.begin(), '"');
    r.push_back('"');
    return r;
}

// A system error that the player can act on, in words; null for the rest.
const char* system_error_in_words(int err) {
    switch (err) {
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "this user's disk quota is used up";
    case EFBIG:
        return "the file has reached the size limit for this user";
    case EROFS:
        return "the disk is read-only";
    case EIO:
        return "the disk failed to read or write";
    default:
        return nullptr;
    }
}

// The cause of a failed read or write as the player would put it, from the
// result and the system's own error where SQLite kept one.
std::string cause_in_words(const sqlite::Connection& db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program is using the saved progress";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "the saved progress may not be written";
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        if (const char* words = system_error_in_words(db ? sqlite3_system_errno(db.get()) : 0)) return words;
        break;
    default:
        break;
    }
    return sqlite3_errstr(rc);
}

// The cause in words, then SQLite's own account when it says more.
std::string describe(const sqlite::Connection& db, int rc) {
    const std::string cause = cause_in_words(db, rc);
    const std::string reason = db.reason(rc);
    return cause == reason ? cause : cause + " (" + reason + ")";
}

constexpr const char* k_fix_rights =
    "; nothing was moved or changed: give this user read and write access to it, "
    "then start the game again";

// What the player can do about a failure that leaves the file where it is.
std::string what_to_do(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "; another program, perhaps a second copy of the game, is using it: close that, then start the game "
               "again";
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return k_fix_rights;
    default:
        return {};
    }
}

// Two games on one folder would each keep their own copy of the values in
// memory and overwrite each other's progress, so the store file itself is
// locked while a store has it open: a lock that no file beside it stands for,
// so nothing can be deleted to get round it. Returns the descriptor holding
// the lock, or -1 with the reason in `why`.
int lock_store_file(const fs::path& file, const fs::path& dir, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        const char* words = system_error_in_words(err);
        why = err == EISDIR ? "the saved progress store " + quoted(file) +
                                  " is a folder, not a file; nothing was moved or changed: move that folder out of "
                                  "the way, then start the game again"
              : words
                  ? "cannot create the saved progress store " + quoted(file) + ": " + words
                  : "cannot open the saved progress store " + quoted(file) + ": " + std::strerror(err) + k_fix_rights;
        return -1;
    }
#ifdef __EMSCRIPTEN__
    // A file lock holds only within one tab; the page holds the browser's
    // own lock for the saves, across tabs.
    if (holds_saves_lock()) return fd;
    const int err = EWOULDBLOCK;
#else
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    const int err = errno;
#endif
    ::close(fd);
    why = err == EWOULDBLOCK ? "another copy of the game is already using the data folder " + quoted(dir) +
                                   "; nothing was moved or changed: close the other copy, or give this one its own "
                                   "folder with --data-dir"
                             : "cannot lock " + quoted(file) + ": " + std::strerror(err);
    return -1;
}

} // namespace

// Builds a Store from a database path; a friend so it can fill the private parts.
struct StoreOpener {
    enum class Outcome { Ok, Unusable, Failed };

    // path: a file path, or empty for an in-memory database.
    static Outcome attempt(const fs::path& path, Log& log, std::unique_ptr<Store>& out, std::string& why) {
        const bool on_disk = !path.empty();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = SQLITE_OK;
        sqlite::Connection db(on_disk ? path : fs::path(":memory:"), flags, rc);
        auto fail = [&](int code, std::string what) {
            why = std::move(what) + ": " + describe(db, code) + what_to_do(code);
            return sqlite::means_damage(code) ? Outcome::Unusable : Outcome::Failed;
        };
        if (rc != SQLITE_OK) return fail(rc, "cannot open");
        sqlite3_busy_timeout(db.get(), k_busy_timeout_ms);
        // Until the file has proved usable, closing must not touch it: by default
        // the last connection checkpoints the WAL into the file and deletes the
        // -wal and -shm, even for a file that is not a database at all.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        if (on_disk) {
            if (sqlite3_db_readonly(db.get(), "main") == 1) {
                why = "the file can only be read, not written";
                why += k_fix_rights;
                return Outcome::Failed;
            }
            std::string mode;
            if ((rc = db.run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, "cannot read");
            const bool wal = mode == "wal";
            if (!wal)
                log.warning("store: " + quoted(path) + " cannot use write-ahead logging (journal mode \"" + mode +
                            "\"); every flush is synced to disk instead");
            // WAL + NORMAL: a commit survives the process being killed; sync_full()
            // checkpoints with fsync for power loss. Without WAL, sync every commit.
            if ((rc = db.run(wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) != SQLITE_OK ||
                (rc = db.run(k_sql_log_size_limit)) != SQLITE_OK)
                return fail(rc, "cannot configure");
            std::string verdict;
            if ((rc = sqlite::check_integrity(db, verdict)) != SQLITE_OK) return fail(rc, "cannot check");
            if (verdict != "ok") {
                why = "failed the integrity check: " + verdict;
                return Outcome::Unusable;
            }
        }
        if ((rc = db.run(k_sql_schema)) != SQLITE_OK) return fail(rc, "cannot create the table");

        std::unique_ptr<Store> store(new Store(log, std::move(db), path));
        // From here the Store holds the connection; a failure closes it,
        // statements first, and leaves nothing queued to save.
        auto give_up = [&](int code, std::string what) {
            why = std::move(what) + ": " + describe(store->m_db, code) + what_to_do(code);
            store->finalize_statements();
            store->m_dirty.clear();
            store->m_db.close();
            return sqlite::means_damage(code) ? Outcome::Unusable : Outcome::Failed;
        };

        if ((rc = load(*store)) != SQLITE_OK) return give_up(rc, "cannot read the keys");
        const std::pair<sqlite::Statement*, const char*> statements[] = {
            {&store->m_begin, k_sql_begin},   {&store->m_commit, k_sql_commit}, {&store->m_rollback, k_sql_rollback},
            {&store->m_upsert, k_sql_upsert}, {&store->m_delete, k_sql_delete},
        };
        for (auto [slot, sql] : statements) {
            *slot = sqlite::Statement(store->m_db, sql, true);
            if ((rc = slot->prepared()) != SQLITE_OK) return give_up(rc, "cannot prepare its statements");
        }
        sqlite3* const handle = store->m_db.get();
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); // a good file: tidy up on close
        sqlite3_busy_timeout(handle, k_flush_busy_timeout_ms);
        // Takes the place of SQLite's automatic checkpoint, which would run
        // inside a flush and stall it for its syncs.
        if (on_disk) sqlite3_wal_hook(handle, &Store::on_wal_commit, store.get());
        out = std::move(store);
        return Outcome::Ok;
    }

    static int load(Store& store) {
        sqlite::Statement rows(store.m_db, k_sql_load);
        if (rows.prepared() != SQLITE_OK) return rows.prepared();
        int skipped = 0;
        int rc = SQLITE_OK;
        while ((rc = rows.step()) == SQLITE_ROW) {
            std::string key = rows.text(0);
            const auto type = rows.integer(1);
            const int column = rows.column_type(2);
            if (type == k_type_int && column == SQLITE_INTEGER) {
                const std::int64_t v = rows.integer(2);
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                    ++skipped;
                    continue;
                }
                store.m_values.insert_or_assign(std::move(key), Store::Value(static_cast<std::int32_t>(v)));
            } else if (type == k_type_float && column == SQLITE_FLOAT) {
                store.m_values.insert_or_assign(std::move(key), Store::Value(static_cast<float>(rows.real(2))));
            } else if (type == k_type_float && column == SQLITE_INTEGER) {
                // NaN, which SQLite cannot hold as REAL, is kept as its bit pattern.
                const auto bits = static_cast<std::uint32_t>(rows.integer(2));
                store.m_values.insert_or_assign(std::move(key), Store::Value(std::bit_cast<float>(bits)));
            } else if (type == k_type_text && (column == SQLITE_TEXT || column == SQLITE_BLOB)) {
                store.m_values.insert_or_assign(std::move(key), Store::Value(rows.text(2)));
            } else {
                ++skipped;
            }
        }
        if (rc != SQLITE_DONE) return rc;
        if (skipped > 0)
            store.m_log.warning("store: ignored " + std::to_string(skipped) + " unreadable entr" +
                                (skipped == 1 ? "y" : "ies") + " in " + quoted(store.m_file));
        return SQLITE_OK;
    }
};

Store::Store(Log& log, sqlite::Connection db, fs::path file) :
    m_log(log), m_db(std::move(db)), m_file(std::move(file)) {}

std::unique_ptr<Store> Store::open(const fs::path& dir_in, Log& log, std::string* error) {
    auto refuse = [&](std::string reason) -> std::unique_ptr<Store> {
        if (error) *error = reason;
        log.error("store: " + reason);
        return nullptr;
    };
    const fs::path dir = dir_in.empty() ? fs::path(".") : dir_in;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return refuse("cannot create the data folder " + quoted(dir) + ": " + ec.message());
    if (!fs::is_directory(dir, ec)) return refuse("the data folder " + quoted(dir) + " is not a folder");
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return refuse("cannot write to the data folder " + quoted(dir) + ": " + std::strerror(errno) +
                      "; nothing was moved or changed: give this user write access to it, or choose "
                      "another folder with --data-dir");

    const fs::path file = dir / k_file_name;
    // SQLite reports a file it may not open as if it could not be found, and
    // would quietly open one it may not write read-only: ask first, so such a
    // file is named as what it is and never taken for a damaged one.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path part = file;
        part += suffix;
        if (fs::exists(fs::symlink_status(part, ec)) && ::access(part.c_str(), R_OK | W_OK) != 0)
            return refuse("the saved progress store " + quoted(part) + " cannot be read and written by this user (" +
                          std::strerror(errno) + ")" + k_fix_rights);
    }
    int lock_fd = -1;
    if (std::string why; (lock_fd = lock_store_file(file, dir, why)) < 0) return refuse(why);
    auto refuse_unlocked = [&](std::string reason) {
        ::close(lock_fd);
        return refuse(std::move(reason));
    };
    auto locked = [&](std::unique_ptr<Store> opened) {
        opened->m_lock_fd = lock_fd;
        return opened;
    };

    std::unique_ptr<Store> store;
    std::string why;
    switch (StoreOpener::attempt(file, log, store, why)) {
    case StoreOpener::Outcome::Ok:
        log.message("store: opened " + quoted(file) + " (" + std::to_string(store->size()) + " keys)");
        return locked(std::move(store));
    case StoreOpener::Outcome::Failed:
        return refuse_unlocked("cannot use the saved progress store " + quoted(file) + ": " + why);
    case StoreOpener::Outcome::Unusable:
        break;
    }

    std::string move_why;
    const fs::path aside = move_database_aside(file, move_why);
    if (aside.empty())
        return refuse_unlocked("the saved progress store " + quoted(file) + " is unusable (" + why +
                               ") and could not be moved aside: " + move_why);
    log.warning("store: the saved progress store " + quoted(file) + " could not be used (" + why + "); moved it to " +
                quoted(aside) + " and started a fresh store in " + quoted(file));
    // The lock went aside with the old file: the fresh one takes its own.
    ::close(lock_fd);
    if ((lock_fd = lock_store_file(file, dir, why)) < 0) return refuse(why);

    std::string fresh_why;
    if (StoreOpener::attempt(file, log, store, fresh_why) != StoreOpener::Outcome::Ok)
        return refuse_unlocked("cannot create a fresh saved progress store " + quoted(file) + ": " + fresh_why);
    return locked(std::move(store));
}

std::unique_ptr<Store> Store::in_memory(Log& log) {
    std::unique_ptr<Store> store;
    std::string why;
    if (StoreOpener::attempt({}, log, store, why) != StoreOpener::Outcome::Ok) {
        // Only out of memory gets here; a store with no database still answers
        // reads and writes, and flush then keeps everything pending.
        log.error("store: cannot create an in-memory store: " + why);
        store.reset(new Store(log, sqlite::Connection(), {}));
    }
    return store;
}

Store::~Store() {
    if (m_db) {
        sync_full();
        if (!m_dirty.empty())
            m_log.error("store: " + std::to_string(m_dirty.size()) + " changed keys could not be saved to " +
                        quoted(m_file));
    }
    // The connection goes before the lock: closing any other descriptor of
    // the file while SQLite has it open would drop SQLite's own locks.
    finalize_statements();
    m_db.close();
    if (m_lock_fd >= 0) ::close(m_lock_fd);
}

void Store::finalize_statements() {
    for (sqlite::Statement* s : {&m_begin, &m_commit, &m_rollback, &m_upsert, &m_delete}) *s = sqlite::Statement();
}

int Store::read_int(std::string_view key, int def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float Store::read_float(std::string_view key, float def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Store::read_string(std::string_view key, std::string_view def) const {
    auto it = m_values.find(key);
    if (it != m_values.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

std::vector<std::pair<std::string, Store::Value>> Store::entries() const {
    std::vector<std::pair<std::string, Value>> out(m_values.begin(), m_values.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool Store::exists(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void Store::mark_dirty(std::string_view key) {
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

namespace {
template <class T>
bool same_value(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    else
        return a == b;
}
} // namespace

template <class T>
void Store::put(std::string_view key, T&& value) {
    using V = std::decay_t<T>;
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), Value(std::in_place_type<V>, std::forward<T>(value)));
    } else if (auto* held = std::get_if<V>(&it->second)) {
        if (same_value(*held, value)) return; // unchanged: nothing to save
        *held = std::forward<T>(value);
    } else {
        it->second.template emplace<V>(std::forward<T>(value));
    }
    mark_dirty(key);
}

void Store::write_int(std::string_view key, int value) { put(key, static_cast<std::int32_t>(value)); }

void Store::write_float(std::string_view key, float value) { put(key, value); }

void Store::write_string(std::string_view key, std::string_view value) {
    auto it = m_values.find(key);
    if (it != m_values.end())
        if (auto* held = std::get_if<std::string>(&it->second)) {
            if (*held == value) return;
            held->assign(value.data(), value.size()); // reuses the held capacity
            mark_dirty(key);
            return;
        }
    put(key, std::string(value));
}

void Store::remove(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return; // absent in memory means absent (or pending removal) on disk
    m_values.erase(it);
    mark_dirty(key);
}

bool Store::commit_pending(std::string& why, std::string& cause) {
    if (!m_db) {
        why = cause = "the store has no database";
        return false;
    }
    int rc = m_begin.run();
    if (rc != SQLITE_DONE) {
        why = describe(m_db, rc);
        cause = cause_in_words(m_db, rc);
        return false;
    }
    for (const std::string& key : m_dirty) {
        auto it = m_values.find(key);
        sqlite::Statement& stmt = it == m_values.end() ? m_delete : m_upsert;
        // Bound without a copy: the strings stay put until the statement has run.
        stmt.bind(1, key, true);
        if (it != m_values.end()) {
            const Value& v = it->second;
            if (const auto* i = std::get_if<std::int32_t>(&v)) {
                stmt.bind(2, int{k_type_int}).bind(3, int{*i});
            } else if (const auto* f = std::get_if<float>(&v)) {
                stmt.bind(2, int{k_type_float});
                if (std::isnan(*f)) // SQLite turns a NaN REAL into NULL: keep the bits instead
                    stmt.bind(3, std::int64_t{std::bit_cast<std::uint32_t>(*f)});
                else
                    stmt.bind(3, static_cast<double>(*f)); // exact
            } else {
                stmt.bind(2, int{k_type_text}).bind(3, std::get<std::string>(v), true);
            }
        }
        if ((rc = stmt.run()) != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = m_commit.run();
    if (rc == SQLITE_DONE) return true;
    why = describe(m_db, rc);
    cause = cause_in_words(m_db, rc);
    if (!sqlite3_get_autocommit(m_db.get())) m_rollback.run();
    return false;
}

void Store::flush() {
    if (m_dirty.empty()) return;
    std::string why;
    if (commit_pending(why, m_save_problem)) {
        m_dirty.clear();
#ifdef __EMSCRIPTEN__
        if (!m_file.empty()) write_back_saves();
#endif
        m_save_problem.clear();
        if (m_wal_frames >= k_log_pages_cap) {
            m_log.message("store: the log of " + quoted(m_file) + " reached " + std::to_string(m_wal_frames) +
                          " pages within one scene; copied it into the file at once");
            checkpoint();
        }
        if (m_failed_flushes > 0)
            m_log.message("store: saved progress to " + quoted(m_file) + " again after " +
                          std::to_string(m_failed_flushes) + " failed flushes");
        m_failed_flushes = 0;
        return;
    }
    ++m_failed_flushes;
    // Log the first failure of a streak, then only now and then: a full disk
    // must not flood the log when the game flushes often.
    if (m_failed_flushes == 1 || m_failed_flushes % 100 == 0)
        m_log.error("store: could not save progress to " + quoted(m_file) + ": " + why + "; " +
                    std::to_string(m_dirty.size()) + " changed keys are kept for the next flush" +
                    (m_failed_flushes > 1 ? " (" + std::to_string(m_failed_flushes) + " failed flushes so far)" : ""));
}

int Store::on_wal_commit(void* store, sqlite3*, const char*, int frames) {
    static_cast<Store*>(store)->m_wal_frames = frames;
    return SQLITE_OK;
}

void Store::sync_full() {
    flush();
    checkpoint();
#ifdef __EMSCRIPTEN__
    if (!m_file.empty()) write_back_saves();
#endif
}

void Store::checkpoint() {
    if (!m_db || m_file.empty()) return;
    int frames = 0, done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db.get(), "main", SQLITE_CHECKPOINT_FULL, &frames, &done);
    if (rc != SQLITE_OK) {
        m_log.error("store: could not sync " + quoted(m_file) + " to disk: " + describe(m_db, rc));
        return;
    }
    if (frames > 0 && done < frames) {
        m_log.warning("store: synced only " + std::to_string(done) + " of " + std::to_string(frames) + " pages of " +
                      quoted(m_file));
        return;
    }
    // The first write after a complete checkpoint starts the log over and
    // syncs its new header: make it now, with a write that changes nothing,
    // rather than in the next scene's first flush.
    if (m_wal_frames == 0) return;
    std::string version;
    int restart = m_db.run(k_sql_user_version, &version);
    if (restart == SQLITE_OK) {
        std::string rewrite = k_sql_user_version;
        rewrite += '=';
        rewrite += std::to_string(std::atoi(version.c_str()));
        restart = m_db.run(rewrite.c_str());
    }
    if (restart != SQLITE_OK) {
        m_log.warning("store: could not start the log of " + quoted(m_file) + " over: " + m_db.reason(restart));
        return;
    }
    m_wal_frames = 0;
}

const fs::path& Store::file() const { return m_file; }

fs::path default_data_dir() {
    // The XDG spec says a relative $XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "bearblade";
    const char* home = std::getenv("HOME");
    std::string from_passwd;
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) from_passwd = pw->pw_dir;
        home = from_passwd.empty() ? nullptr : from_passwd.c_str();
    }
    if (home) return fs::path(home) / ".local" / "share" / "bearblade";
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    return ec ? fs::path() : here / "bearblade-data";
}

} // namespace engine
