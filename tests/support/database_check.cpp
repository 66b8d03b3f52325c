/*
 * Opens a database file, asks SQLite to check it and returns the first row of the answer.
 */
#include "tests/support/database_check.hpp"

#include <sqlite3.h>

namespace test {

std::string integrity_of(const std::filesystem::path& db) {
    sqlite3* raw = nullptr;
    std::string verdict = "cannot open";
    // Without the create flag a missing file fails to open instead of becoming a new, empty
    // database.
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        // The text belongs to the statement, so it is copied into verdict before this.
        sqlite3_finalize(check);
    }
    sqlite3_close(raw);
    return verdict;
}

} // namespace test
