/*
 * Wraps SQLite's connection and statement handles in owning types, and moves a database file out
 * of the way together with its companions. Failures come back as SQLite result codes or as a
 * reason in text. A Connection must outlive its Statements, because sqlite3_close refuses to close
 * while any is unfinalized.
 */
#include "engine/store/sqlite.hpp"

#include <sqlite3.h>

#include <ctime>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace sqlite {

Connection::Connection(const fs::path& file, int flags, int& rc) {
    rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
    // From here on codes carry detail in their upper bits, which is why means_damage() masks them.
    sqlite3_extended_result_codes(m_db, 1);
}

// The source is left with a null handle, which sqlite3_close ignores, so only one of the two
// closes the database.
Connection::Connection(Connection&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

Connection::~Connection() { close(); }

void Connection::close() {
    sqlite3_close(m_db);
    m_db = nullptr;
}

// Steps through all rows and keeps only the first column of the first one, if asked. Only the
// first statement in `sql` runs. Reaching the end is reported as SQLITE_OK, so callers have one
// success code to test.
int Connection::run(const char* sql, std::string* first_text) const {
    Statement s(*this, sql);
    if (s.prepared() != SQLITE_OK) return s.prepared();
    int rc = SQLITE_OK;
    for (bool first = true; (rc = s.step()) == SQLITE_ROW; first = false)
        if (first && first_text) *first_text = s.text(0);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's message describes the latest call on the connection, so ask before making another. It
// is joined to the general text for `rc` only when the two differ.
std::string Connection::reason(int rc) const {
    std::string text = sqlite3_errstr(rc);
    if (m_db) {
        const char* message = sqlite3_errmsg(m_db);
        if (message && text != message) text = std::string(message) + " (" + text + ")";
    }
    return text;
}

Statement::Statement(const Connection& db, const char* sql, bool persistent) {
    // On failure m_stmt stays null and m_prepared keeps the code; step() then answers
    // SQLITE_MISUSE.
    m_prepared = sqlite3_prepare_v3(db.get(), sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &m_stmt, nullptr);
}

Statement::Statement(Statement&& other) noexcept :
    m_stmt(std::exchange(other.m_stmt, nullptr)), m_prepared(other.m_prepared) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_prepared = other.m_prepared;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

// With `kept`, SQLite reads the caller's bytes in place, so they must stay alive and unchanged
// until reset() or a new binding; otherwise it makes its own copy.
Statement& Statement::bind(int index, std::string_view text, bool kept) {
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                      kept ? SQLITE_STATIC : SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, int value) {
    sqlite3_bind_int(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

int Statement::step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }

bool Statement::row() { return step() == SQLITE_ROW; }

void Statement::reset() {
    sqlite3_reset(m_stmt);
    // Bound text may point into the caller's strings: drop it now.
    sqlite3_clear_bindings(m_stmt);
}

// For statements run again and again: one step, then ready for new bindings. The code is the
// step's own, so success without a row is SQLITE_DONE, not SQLITE_OK.
int Statement::run() {
    const int rc = step();
    reset();
    return rc;
}

int Statement::column_type(int column) const { return sqlite3_column_type(m_stmt, column); }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

double Statement::real(int column) const { return sqlite3_column_double(m_stmt, column); }

std::string Statement::text(int column) const {
    const void* bytes = sqlite3_column_type(m_stmt, column) == SQLITE_BLOB
                            ? sqlite3_column_blob(m_stmt, column)
                            : static_cast<const void*>(sqlite3_column_text(m_stmt, column));
    // Asked after the pointer is fetched, since reading a number as text converts it and changes
    // the size. The explicit size also keeps zero bytes inside the value.
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

// The return value tells only whether the check ran; `verdict` is "ok" for a sound database and
// otherwise the first problem found.
int check_integrity(const Connection& db, std::string& verdict) {
    verdict.clear();
    return db.run("PRAGMA integrity_check", &verdict);
}

bool means_damage(int rc) {
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, becomes 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // e.g. a table of the same name with other columns
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
    case SQLITE_SCHEMA:
        return true;
    default: // CANTOPEN, READONLY, PERM, BUSY, LOCKED, FULL, IOERR, NOMEM, ...
        return false;
    }
}

} // namespace sqlite

namespace {

// Files that belong to a database file and move with it when it is set aside.
constexpr const char* k_companions[] = {"-wal", "-shm", "-journal"};

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

bool path_present(const fs::path& p) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as present.
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}

std::string timestamp_now() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

// Returns the new path, or an empty one with the reason in `why`. A missing main file is no
// failure; its companions are still moved.
fs::path move_database_aside(const fs::path& file, std::string& why) {
    const fs::path base = with_suffix(file, ".corrupt-" + timestamp_now());
    fs::path target = base;
    for (int n = 2;; ++n) {
        bool taken = path_present(target);
        // A name is free only if its companion names are too, since rename would replace a file
        // already there. After the plain name come "-2", "-3" and so on.
        for (const char* s : k_companions) taken = taken || path_present(with_suffix(target, s));
        if (!taken) break;
        target = with_suffix(base, "-" + std::to_string(n));
    }
    std::error_code ec;
    if (path_present(file)) {
        fs::rename(file, target, ec);
        if (ec) {
            why = "cannot rename " + quoted(file) + " to " + quoted(target) + ": " + ec.message();
            return {};
        }
    }
    // Left behind, a journal or log could be taken for part of a new database created at the old
    // path.
    for (const char* s : k_companions) {
        const fs::path from = with_suffix(file, s);
        if (!path_present(from)) continue;
        fs::rename(from, with_suffix(target, s), ec);
        if (ec) {
            why = "cannot rename " + quoted(from) + ": " + ec.message();
            return {};
        }
    }
    return target;
}

} // namespace engine
