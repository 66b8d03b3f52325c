#pragma once

#include <filesystem>
#include <string>

namespace test {

// SQLite's own verdict on a database file: "ok" when it is whole, else what
// it found, or "cannot open".
std::string integrity_of(const std::filesystem::path& db);

} // namespace test
