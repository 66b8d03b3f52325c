/*
 * Puts a SQLite VFS in front of the default one and decides, operation by operation, whether the
 * power is still on. vfs_open wraps each real file in a CutFile whose method table leads back
 * here. Writes, truncations, syncs and deletes first ask take_operation(), while reads, locks and
 * queries go straight through. A successful sync or delete updates the per-path record in
 * m_durable, which restore_durable() later writes back to disk. Open files point at the
 * PowerCutVfs, so it has to outlive every connection that uses it.
 */
#include "tests/support/power_cut_vfs.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

// SQLite allocates szOsFile bytes for each open file: the shim's header, then
// the real VFS's own file right behind it.
struct CutFile {
    // Must stay the first member: SQLite holds a sqlite3_file*, and as_cut() casts that same
    // address to CutFile.
    sqlite3_file base;
    PowerCutVfs* owner;
    // A pointer because SQLite supplies raw memory and runs no constructor; vfs_open allocates it
    // and shim_close frees it.
    std::string* path;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CutFile* as_cut(sqlite3_file* f) { return reinterpret_cast<CutFile*>(f); }
sqlite3_file* real_of(sqlite3_file* f) { return as_cut(f)->real(); }

// A file that cannot be opened gives nullopt, which the durable record treats as absent; an empty
// file gives an empty string and so still exists.
std::optional<std::string> file_contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int shim_close(sqlite3_file* f) {
    CutFile* c = as_cut(f);
    const int rc = c->real()->pMethods ? c->real()->pMethods->xClose(c->real()) : SQLITE_OK;
    delete c->path;
    return rc;
}
int shim_read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return real_of(f)->pMethods->xRead(real_of(f), out, n, at);
}
int shim_write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    // Tested before take_operation(), so a write refused for lack of space is not counted and
    // brings the cut no nearer.
    if (as_cut(f)->owner->disk_full()) {
        errno = ENOSPC;
        return SQLITE_FULL;
    }
    if (!as_cut(f)->owner->take_operation()) return SQLITE_IOERR_WRITE;
    return real_of(f)->pMethods->xWrite(real_of(f), in, n, at);
}
int shim_truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (!as_cut(f)->owner->take_operation()) return SQLITE_IOERR_TRUNCATE;
    return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
// The contents are recorded only after the real sync succeeds. A sync that fails, or that the cut
// stops, leaves the earlier record as what survives.
int shim_sync(sqlite3_file* f, int flags) {
    CutFile* c = as_cut(f);
    if (!c->owner->take_operation()) return SQLITE_IOERR_FSYNC;
    const int rc = c->real()->pMethods->xSync(c->real(), flags);
    if (rc == SQLITE_OK) c->owner->made_durable(*c->path);
    return rc;
}
int shim_file_size(sqlite3_file* f, sqlite3_int64* size) { return real_of(f)->pMethods->xFileSize(real_of(f), size); }
int shim_lock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xLock(real_of(f), level); }
int shim_unlock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xUnlock(real_of(f), level); }
int shim_check_lock(sqlite3_file* f, int* out) { return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out); }
int shim_control(sqlite3_file* f, int op, void* arg) { return real_of(f)->pMethods->xFileControl(real_of(f), op, arg); }
int shim_sector(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int shim_device(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }
int shim_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real_of(f)->pMethods->xShmMap(real_of(f), page, size, extend, out);
}
int shim_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void shim_shm_barrier(sqlite3_file* f) { real_of(f)->pMethods->xShmBarrier(real_of(f)); }
int shim_shm_unmap(sqlite3_file* f, int remove) { return real_of(f)->pMethods->xShmUnmap(real_of(f), remove); }
// No memory-mapped pages: every write goes through shim_write, where the cut is.
int shim_fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // SQLITE_OK with a null pointer tells SQLite that no mapping is available, and it falls back
    // to xRead.
    return SQLITE_OK;
}
int shim_unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the shared-memory entries (version 2) and the fetch pair (version 3)
// are present. The entries are positional and must follow the order of the struct.
const sqlite3_io_methods k_methods = {3,
                                      shim_close,
                                      shim_read,
                                      shim_write,
                                      shim_truncate,
                                      shim_sync,
                                      shim_file_size,
                                      shim_lock,
                                      shim_unlock,
                                      shim_check_lock,
                                      shim_control,
                                      shim_sector,
                                      shim_device,
                                      shim_shm_map,
                                      shim_shm_lock,
                                      shim_shm_barrier,
                                      shim_shm_unmap,
                                      shim_fetch,
                                      shim_unfetch};

PowerCutVfs* owner_of(sqlite3_vfs* vfs) { return static_cast<PowerCutVfs*>(vfs->pAppData); }
sqlite3_vfs* real_vfs(sqlite3_vfs* vfs) { return owner_of(vfs)->real(); }

// SQLite passes a null name for temporary files. On failure base.pMethods stays null, so SQLite
// will not call xClose, and the path has to be freed here.
int vfs_open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
    CutFile* c = as_cut(f);
    c->owner = owner_of(vfs);
    c->path = new std::string(name ? name : "");
    c->base.pMethods = nullptr;
    // Comes before the real open, which may create the file: a new file must be recorded as absent
    // until its first sync.
    if (name) c->owner->remember_existing(*c->path);
    const int rc = real_vfs(vfs)->xOpen(real_vfs(vfs), name, c->real(), flags, out_flags);
    if (rc != SQLITE_OK) {
        delete c->path;
        return rc;
    }
    c->base.pMethods = &k_methods;
    return SQLITE_OK;
}
// A delete uses up one operation like a write does, and is recorded only if the real one
// succeeded.
int vfs_delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
    if (!owner_of(vfs)->take_operation()) return SQLITE_IOERR_DELETE;
    const int rc = real_vfs(vfs)->xDelete(real_vfs(vfs), name, sync_dir);
    if (rc == SQLITE_OK) owner_of(vfs)->deleted(name);
    return rc;
}
int vfs_access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return real_vfs(vfs)->xAccess(real_vfs(vfs), name, flags, out);
}
int vfs_full_path(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return real_vfs(vfs)->xFullPathname(real_vfs(vfs), name, n, out);
}
void* vfs_dl_open(sqlite3_vfs* vfs, const char* name) { return real_vfs(vfs)->xDlOpen(real_vfs(vfs), name); }
void vfs_dl_error(sqlite3_vfs* vfs, int n, char* out) { real_vfs(vfs)->xDlError(real_vfs(vfs), n, out); }
void (*vfs_dl_sym(sqlite3_vfs* vfs, void* lib, const char* name))(void) {
    return real_vfs(vfs)->xDlSym(real_vfs(vfs), lib, name);
}
void vfs_dl_close(sqlite3_vfs* vfs, void* lib) { real_vfs(vfs)->xDlClose(real_vfs(vfs), lib); }
int vfs_randomness(sqlite3_vfs* vfs, int n, char* out) { return real_vfs(vfs)->xRandomness(real_vfs(vfs), n, out); }
int vfs_sleep(sqlite3_vfs* vfs, int us) { return real_vfs(vfs)->xSleep(real_vfs(vfs), us); }
int vfs_current_time(sqlite3_vfs* vfs, double* out) { return real_vfs(vfs)->xCurrentTime(real_vfs(vfs), out); }
int vfs_last_error(sqlite3_vfs* vfs, int n, char* out) { return real_vfs(vfs)->xGetLastError(real_vfs(vfs), n, out); }

} // namespace

// The default VFS is looked up before this one is registered; afterwards the lookup would find the
// shim itself.
PowerCutVfs::PowerCutVfs(long cut_after) : m_real(sqlite3_vfs_find(nullptr)), m_cut_after(cut_after) {
    if (!m_real) throw std::runtime_error("no SQLite VFS to stand in front of");
    m_vfs = std::make_unique<sqlite3_vfs>();
    *m_vfs = sqlite3_vfs{};
    // Version 1 ends at xGetLastError, so SQLite asks for the time through xCurrentTime and
    // expects none of the later entries.
    m_vfs->iVersion = 1;
    // Room for both parts of each open file: the CutFile header and the real VFS's file, which
    // real() finds at this + 1.
    m_vfs->szOsFile = static_cast<int>(sizeof(CutFile)) + m_real->szOsFile;
    m_vfs->mxPathname = m_real->mxPathname;
    m_vfs->zName = "power_cut";
    // The callbacks are plain functions; owner_of() gets back to this object through here.
    m_vfs->pAppData = this;
    m_vfs->xOpen = vfs_open;
    m_vfs->xDelete = vfs_delete;
    m_vfs->xAccess = vfs_access;
    m_vfs->xFullPathname = vfs_full_path;
    m_vfs->xDlOpen = vfs_dl_open;
    m_vfs->xDlError = vfs_dl_error;
    m_vfs->xDlSym = vfs_dl_sym;
    m_vfs->xDlClose = vfs_dl_close;
    m_vfs->xRandomness = vfs_randomness;
    m_vfs->xSleep = vfs_sleep;
    m_vfs->xCurrentTime = vfs_current_time;
    m_vfs->xGetLastError = vfs_last_error;
    sqlite3_vfs_register(m_vfs.get(), 1);
}

// SQLite picks some other VFS when the default is removed, so the real one is registered again to
// make it the default for certain.
PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(m_vfs.get());
    sqlite3_vfs_register(m_real, 1);
}

// Returns whether the operation may go ahead. With m_cut_after 3, the first two calls return true,
// the third sets m_cut and returns false, and later calls return false uncounted, so operations()
// stays at 3. A limit of 1 or less cuts at the first call.
bool PowerCutVfs::take_operation() {
    if (m_cut) return false;
    if (++m_operations >= m_cut_after) m_cut = true;
    return !m_cut;
}

// Only the first sighting of a path counts. Reading it again on a later open would turn unsynced
// bytes into durable ones.
void PowerCutVfs::remember_existing(const std::string& path) {
    if (!m_durable.contains(path)) m_durable[path] = file_contents(path);
}

void PowerCutVfs::made_durable(const std::string& path) { m_durable[path] = file_contents(path); }

// The entry is kept, holding nullopt: if the file is created again, remember_existing() leaves it
// alone and the file counts as absent until it is synced.
void PowerCutVfs::deleted(const std::string& path) { m_durable[path] = std::nullopt; }

// A file created but never synced has no contents on record and is removed; the others are
// truncated and rewritten whole. Removal errors are ignored, since the file may already be gone.
void PowerCutVfs::restore_durable() const {
    for (const auto& [path, contents] : m_durable) {
        std::error_code ec;
        if (!contents) {
            std::filesystem::remove(path, ec);
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(contents->data(), static_cast<std::streamsize>(contents->size()));
        if (!out) throw std::runtime_error("cannot put back " + path);
    }
}

} // namespace test
