#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

// The one way the engine speaks SQLite: a connection and statements that
// close themselves, values only ever bound as parameters (no value becomes
// part of SQL text), one check for a damaged file and one way to set such a
// file aside. The saved progress store and the games service both stand on it.

// A connection that closes itself.
class Connection {
public:
    Connection() = default;
    // Opens `file` (":memory:" for a database in memory) with SQLite's open
    // flags. On failure the connection stays, so its reason can be read, and
    // `rc` holds the result.
    Connection(const std::filesystem::path& file, int flags, int& rc);
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    sqlite3* get() const { return m_db; }
    explicit operator bool() const { return m_db != nullptr; }
    void close();

    // Runs SQL without parameters (pragmas, schema) to completion; the first
    // column of its first row, if any, goes to `first_text`. Returns the
    // result: SQLITE_OK when it ran whole.
    int run(const char* sql, std::string* first_text = nullptr) const;
    // The result's text, with SQLite's message for this connection when it says more.
    std::string reason(int rc) const;

private:
    sqlite3* m_db = nullptr;
};

// A prepared statement that finalizes itself. Every value is bound.
class Statement {
public:
    Statement() = default;
    // Kept prepared for many uses when `persistent`. prepared() tells whether it worked.
    Statement(const Connection& db, const char* sql, bool persistent = false);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // SQLITE_OK when the statement was prepared.
    int prepared() const { return m_prepared; }

    // Text is copied unless `kept` promises that it outlives the next step.
    Statement& bind(int index, std::string_view text, bool kept = false);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value);
    Statement& bind(int index, double value);

    // One step; SQLITE_ROW, SQLITE_DONE or the error.
    int step();
    // For a statement used again: ready for its next step, bindings dropped.
    void reset();
    // True while there is a row to read.
    bool row();
    // Runs it to the end (and resets it); SQLITE_DONE when it ran whole.
    int run();

    int column_type(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    // Text or blob bytes as they are stored.
    std::string text(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepared = 0;
};

// The one damage check: SQLite's full integrity check. Returns SQLITE_OK with
// "ok" in `verdict` for a sound file, SQLITE_OK with SQLite's findings for a
// damaged one, or the error that kept the check from running.
int check_integrity(const Connection& db, std::string& verdict);

// Whether a result means SQLite opened the file and found it damaged (so it is
// set aside and a fresh one starts), rather than the rights, the medium or
// another process being in the way (then nothing is moved: the file may well
// be fine).
bool means_damage(int rc);

} // namespace engine::sqlite

namespace engine {

// The one move-aside: a file that cannot be used, with its -wal/-shm/-journal,
// goes to <file>.corrupt-YYYYMMDD-HHMMSS[-N], and nothing is ever deleted.
// Returns the new name, or an empty path with the reason in `why`.
std::filesystem::path move_database_aside(const std::filesystem::path& file, std::string& why);

} // namespace engine
