#pragma once

#include "engine/core/log.hpp"
#include "engine/store/store.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

// One input: the bytes as progress.db in an otherwise empty `dir`, opened as
// the game opens it at start, read, written, flushed and closed. The bytes
// are never lost: the file stays in place or is moved aside. Returns "" when
// the store opened, else its message; aborts on a broken promise, as a
// sanitizer would.
inline std::string open_store_on_bytes(const std::filesystem::path& dir, std::string_view bytes) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "progress.db", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    engine::Log log;
    std::string error;
    auto store = engine::Store::open(dir, log, &error);
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        kept = kept || name == "progress.db" ||
               (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"));
    }
    if (!kept || (!store && error.empty())) __builtin_trap();
    if (!store) return error;
    for (const auto& [key, value] : store->entries()) store->write_string(key + "!", key);
    store->write_int("coins", 7);
    store->flush();
    return {};
}

} // namespace fuzz
