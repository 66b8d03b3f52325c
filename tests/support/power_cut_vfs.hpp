#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3_vfs;

namespace test {

// A stand-in for the disk under SQLite, for power-cut tests. While installed it
// is the default VFS: every file SQLite opens goes through it to the real one,
// and it keeps, per file, the contents the last sync made durable (a file that
// was there before it was installed counts as durable as found). After
// `cut_after` writes, truncations and syncs the power goes: that operation and
// every later one fails with an I/O error, as on a machine that has stopped.
// restore_durable() then puts every file back to what its last sync left, the
// most a real disk may keep; a delete counts as durable at once.
// It can also stand for a disk that fills up: while set_disk_full(true), every
// write fails as a full disk's does (SQLITE_FULL, errno ENOSPC) and nothing
// else is touched.
class PowerCutVfs {
public:
    explicit PowerCutVfs(long cut_after);
    ~PowerCutVfs(); // uninstalls
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    bool cut() const { return m_cut; }
    void set_disk_full(bool full) { m_disk_full = full; }
    bool disk_full() const { return m_disk_full; }
    // Writes, truncations and syncs seen so far, the one that cut included.
    long operations() const { return m_operations; }
    void restore_durable() const;

    // Called by the file shims.
    sqlite3_vfs* real() const { return m_real; }
    bool take_operation();
    void remember_existing(const std::string& path);
    void made_durable(const std::string& path);
    void deleted(const std::string& path);

private:
    sqlite3_vfs* m_real = nullptr;
    std::unique_ptr<sqlite3_vfs> m_vfs;
    long m_cut_after;
    long m_operations = 0;
    bool m_cut = false;
    bool m_disk_full = false;
    std::map<std::string, std::optional<std::string>> m_durable; // absent: no file
};

} // namespace test
