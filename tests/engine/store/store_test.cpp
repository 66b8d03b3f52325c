/*
 * Exercises a typed key-value store kept in an SQLite database, progress.db, inside a folder. The
 * usual path is to open a store in a fresh temporary folder, write, flush or let the destructor
 * save, then open the folder again and compare what reached the disk with what was written. Tests
 * of crashes and limits do their writing in a forked child, which reports by signal, exit code or
 * pipe, and the parent judges the files afterwards. Tests of bad files plant bytes or file modes
 * before opening, then look at what was moved aside. Scopes and resets matter throughout: they
 * decide when a store closes, and so whether a value came from a flush or from the close.
 */
#include "engine/store/store.hpp"

#include "engine/core/log.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/power_cut_vfs.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <cstring>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Store;

namespace {

// prefix + number, built without operator+ (GCC 12 warns falsely on "lit" + string at -O2).
std::string numbered(const char* prefix, long long n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

std::string read_file(const fs::path& p) {
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string, without an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& p, const std::string& bytes) {
    // Replaces any earlier content. The parent folder has to exist, since ofstream creates none;
    // callers make it first.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fixed sequence for a given seed, so a test can rebuild the expected bytes instead of keeping
// them. The unsigned arithmetic wraps at 2^32, and each byte is taken from bits 16 to 23. With
// seed 7 the first step gives 3429651764, whose shifted low byte is 0x6c.
std::string garbage(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (auto& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// Floats are compared by bit pattern, because == calls 0.0 and -0.0 equal and finds a NaN unequal
// to itself.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Files in dir whose name starts with prefix.
std::vector<fs::path> files_starting(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> r;
    // rfind with position 0 can match at the start of the name alone, which makes it a starts-with
    // test.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) r.push_back(e.path());
    // Directory order is unspecified. After sorting, a moved database comes before its own -shm
    // and -wal, as a shorter name sorts before its extensions; callers index the result on that
    // basis.
    std::sort(r.begin(), r.end());
    return r;
}

// The moved-aside database files in dir (without their -wal/-shm/-journal).
std::vector<fs::path> aside_files(const fs::path& dir) {
    std::vector<fs::path> r;
    for (const auto& p : files_starting(dir, "progress.db.corrupt-")) {
        const std::string n = p.filename().string();
        // The length test comes first so that the subtraction cannot wrap around for a name
        // shorter than the suffix.
        auto ends = [&](const std::string& suffix) {
            return n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (!ends("-wal") && !ends("-shm") && !ends("-journal")) r.push_back(p);
    }
    return r;
}

// An empty text is found in any string, so has_warning(log, "") asks whether there is any warning
// at all.
bool has_warning(const Log& log, const std::string& text) {
    for (const auto& e : log.entries())
        if (e.level == LogLevel::Warning && e.text.find(text) != std::string::npos) return true;
    return false;
}

std::string all_of(const Log& log) {
    std::string text;
    for (const auto& e : log.entries()) text += e.text + "\n";
    return text;
}

bool has_error(const Log& log) {
    for (const auto& e : log.entries())
        if (e.level == LogLevel::Error) return true;
    return false;
}

// Runs body in a forked child; returns the child's wait status.
template <class F>
int in_child(F body) {
    // Empties the stdio buffers before the process is copied; otherwise the child would hold a
    // copy of the pending text and could print it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // Ends the child without running exit handlers or returning into the test runner. Locals
        // of body are already destroyed here, but a body that calls _exit or raises SIGKILL itself
        // skips its destructors, and with them the store's closing flush.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Gives each test its own folder and log. TearDown runs after the test body has returned, so
// stores held in its locals are closed before the folder is deleted.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test::make_temp_dir("store"); }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw for a filesystem error, so a failed cleanup does not
        // turn into a test failure.
        fs::remove_all(dir, ec);
    }

    // Opens the fixture's folder. A failure is recorded with the store's reason, but null still
    // goes back to the caller: the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    std::unique_ptr<Store> open_store(Log& l) {
        std::string error;
        auto s = Store::open(dir, l, &error);
        EXPECT_TRUE(s) << error;
        return s;
    }

    fs::path db() const { return dir / "progress.db"; }

    fs::path dir;
    Log log;
};

} // namespace

// ---------------------------------------------------------------- values

TEST(StoreMemory, AbsentKeysGiveTheDefaults) {
    Log log;
    auto s = Store::in_memory(log);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->read_int("coins"), 0);
    EXPECT_EQ(s->read_int("coins", 5), 5);
    EXPECT_EQ(s->read_float("x"), 0.0f);
    EXPECT_EQ(s->read_float("x", 2.5f), 2.5f);
    EXPECT_EQ(s->read_string("LastRewardTime"), "");
    EXPECT_EQ(s->read_string("klikdate_rewards", "none"), "none");
    EXPECT_FALSE(s->exists("coins"));
    EXPECT_TRUE(s->file().empty());
    EXPECT_FALSE(has_error(log));
}

TEST(StoreMemory, AWriteIsVisibleAtOnce) {
    Log log;
    auto s = Store::in_memory(log);
    s->write_int("coins", 120);
    s->write_float("x", -3.25f);
    s->write_string("LastRewardTime", "2024-03-01T10:20:30.1234567+01:00");
    EXPECT_EQ(s->read_int("coins"), 120);
    EXPECT_EQ(s->read_float("x"), -3.25f);
    EXPECT_EQ(s->read_string("LastRewardTime"), "2024-03-01T10:20:30.1234567+01:00");
    // Overwrites a value that is still waiting to be saved; reads must give the newest one both
    // before and after the flush.
    s->write_int("coins", 7);
    EXPECT_EQ(s->read_int("coins"), 7);
    // A store in memory has no file, yet its flush must still empty the queue and leave the values
    // readable.
    s->flush();
    EXPECT_EQ(s->pending_changes(), 0u);
    EXPECT_EQ(s->read_int("coins"), 7);
}

TEST(StoreMemory, KeysAreCaseSensitive) {
    Log log;
    auto s = Store::in_memory(log);
    s->write_int("Coins", 1);
    EXPECT_FALSE(s->exists("coins"));
    EXPECT_EQ(s->read_int("coins", -1), -1);
    EXPECT_EQ(s->read_int("Coins"), 1);
}

// Each row: a key written with one type, then read with all three.
struct TypeCase {
    const char* name;
    int kind; // 0 int, 1 float, 2 text
};
// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class StoreTypes : public StoreTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(StoreTypes, TypesStayDistinct) {
    const TypeCase c = GetParam();
    // Reading with the wrong type must give the fallback, not a conversion. The text is "42" on
    // purpose: a store that parsed text would answer 42 to read_int, where -9 is expected. The
    // fallbacks differ from the stored values, so the two outcomes cannot be confused.
    auto check = [&](const Store& s) {
        EXPECT_TRUE(s.exists("k"));
        if (c.kind == 0)
            EXPECT_EQ(s.read_int("k", -9), 42);
        else
            EXPECT_EQ(s.read_int("k", -9), -9);
        if (c.kind == 1)
            EXPECT_EQ(s.read_float("k", -9.5f), 4.5f);
        else
            EXPECT_EQ(s.read_float("k", -9.5f), -9.5f);
        if (c.kind == 2)
            EXPECT_EQ(s.read_string("k", "def"), "42");
        else
            EXPECT_EQ(s.read_string("k", "def"), "def");
    };
    {
        auto s = open_store(log);
        // Write the other types first: the last write decides the type.
        for (int k = 0; k < 3; ++k) {
            // Rotates through the kinds so that c.kind comes last. For kind 0 the order is 1, 2,
            // 0; for kind 2 it is 0, 1, 2.
            const int kind = (c.kind + 1 + k) % 3;
            if (kind == 0) s->write_int("k", 42);
            if (kind == 1) s->write_float("k", 4.5f);
            if (kind == 2) s->write_string("k", "42");
        }
        // The same check runs three times: on the queued write, after the flush, and on a store
        // read back from disk.
        check(*s);
        s->flush();
        check(*s);
    }
    Log log2;
    auto s = open_store(log2);
    check(*s);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, StoreTypes,
                         ::testing::Values(TypeCase{"int", 0}, TypeCase{"float", 1}, TypeCase{"text", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ExistsAndRemove) {
    {
        auto s = open_store(log);
        EXPECT_FALSE(s->exists("LastReward"));
        s->write_int("LastReward", 3);
        s->write_string("LastRewardTime", "t");
        s->write_int("DebugTime", 0);
        s->write_int("coins", 10);
        EXPECT_TRUE(s->exists("LastReward"));
        // The flush puts the rows on disk first, so the removals below have to delete stored rows
        // and not merely cancel queued writes.
        s->flush();
        s->remove("LastReward");
        s->remove("LastRewardTime");
        s->remove("DebugTime");
        s->remove("never_written"); // no-op
        EXPECT_FALSE(s->exists("LastReward"));
        EXPECT_EQ(s->read_int("LastReward", 77), 77);
        EXPECT_EQ(s->read_string("LastRewardTime", "gone"), "gone");
        s->write_int("temp", 1); // written and removed before any flush
        s->remove("temp");
        s->flush();
        EXPECT_EQ(s->pending_changes(), 0u);
    }
    auto s = open_store(log);
    EXPECT_FALSE(s->exists("LastReward"));
    EXPECT_FALSE(s->exists("LastRewardTime"));
    EXPECT_FALSE(s->exists("DebugTime"));
    EXPECT_FALSE(s->exists("temp"));
    EXPECT_TRUE(s->exists("coins"));
    EXPECT_EQ(s->read_int("coins"), 10);
    // A total of one shows that neither the key removed before its flush nor the one that was not
    // written left a row behind.
    EXPECT_EQ(s->size(), 1u);
}

TEST_F(StoreTest, RemoveThenWriteAgainBeforeFlush) {
    {
        auto s = open_store(log);
        s->write_int("rate", 1);
        s->flush();
        s->remove("rate");
        // Removal and rewrite meet in one flush, and the later step must win. The type changes
        // from int to text too, so after reopening read_int has to fall back to -1.
        s->write_string("rate", "back");
        s->flush();
    }
    auto s = open_store(log);
    EXPECT_EQ(s->read_string("rate"), "back");
    EXPECT_EQ(s->read_int("rate", -1), -1);
}

TEST_F(StoreTest, ReopenAfterFlushSeesEveryValueExactly) {
    const std::vector<int> ints = {0, 1, -1, 5, 20, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Values that a detour through decimal text or a wider type could change: the sign of zero,
    // the smallest denormal, infinities and NaN bits. In 0x7fa00001 the quiet bit (0x400000) is
    // clear, and a conversion to double and back would set it. 16777217 is 2^24 + 1, which a float
    // cannot hold, so that literal is already 16777216.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -123.456f,
                                       1.0e-45f, // smallest denormal
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       std::bit_cast<float>(0x7fa00001u), // a NaN with a payload
                                       16777217.0f,
                                       3.14159274f};
    // The string with a NUL inside is built with its length, 3 + 1 + 6 = 10, because construction
    // from a plain literal would stop at the NUL.
    const std::vector<std::string> strings = {"",
                                              "a",
                                              "2024-03-01T10:20:30.1234567+01:00",
                                              "3/1/2024 10:20:30 AM",
                                              "ünïcødé ✓ 熊",
                                              std::string("nul\0inside", 10),
                                              std::string(100000, 'z')};
    {
        auto s = open_store(log);
        EXPECT_EQ(s->file(), db());
        for (std::size_t i = 0; i < ints.size(); ++i) s->write_int(numbered("i", i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) s->write_float(numbered("f", i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i) s->write_string(numbered("s", i), strings[i]);
        s->flush();
        EXPECT_EQ(s->pending_changes(), 0u);
    }
    Log log2;
    auto s = open_store(log2);
    // The fallbacks 99, 99.0f and "?" occur in none of the lists, so a lost key shows up as a
    // mismatch instead of passing by chance.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s->read_int(numbered("i", i), 99), ints[i]) << i;
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(bits(s->read_float(numbered("f", i), 99.0f)), bits(floats[i])) << i;
    for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(s->read_string(numbered("s", i), "?"), strings[i]) << i;
    EXPECT_FALSE(has_error(log2));
    EXPECT_FALSE(has_warning(log2, ""));
}

TEST_F(StoreTest, KeysAndValuesWithSqlTextAreStoredVerbatim) {
    // Quotes, comment marks and SQLite's own parameter forms (?1, :name, @p, $v) would change a
    // statement if the key were pasted into it. Stored verbatim, they are ordinary bytes.
    const std::vector<std::string> keys = {"'",
                                           "\"",
                                           "''; DROP TABLE progress; --",
                                           "Robert'); DROP TABLE progress;--",
                                           "x' OR '1'='1",
                                           "key with spaces",
                                           "%_*?",
                                           "; SELECT * FROM sqlite_master;",
                                           "\\",
                                           "",
                                           std::string("a\0b", 3),
                                           "?1",
                                           ":name",
                                           "@p",
                                           "$v"};
    {
        auto s = open_store(log);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            s->write_int(keys[i], static_cast<int>(i) + 1);
            s->write_string(keys[i] + "#text", keys[i] + "'); DELETE FROM progress; --");
        }
        s->flush();
        EXPECT_FALSE(has_error(log));
    }
    Log log2;
    auto s = open_store(log2);
    // There are 15 keys, each with a "#text" partner, so 30 entries are expected. A smaller number
    // would mean that two keys had been merged or that some embedded SQL had run.
    EXPECT_EQ(s->size(), keys.size() * 2);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s->read_int(keys[i]), static_cast<int>(i) + 1) << keys[i];
        EXPECT_EQ(s->read_string(keys[i] + "#text"), keys[i] + "'); DELETE FROM progress; --");
    }
    EXPECT_FALSE(s->exists("a")); // "a\0b" is its own key
    // The explicit length carries the key past its NUL; a view made from the bare literal would
    // end after "a".
    EXPECT_TRUE(s->exists(std::string_view("a\0b", 3)));
}

TEST_F(StoreTest, TheDestructorFlushes) {
    {
        auto s = open_store(log);
        s->write_int("coins", 55);
        s->write_float("y", 1.5f);
        // Two keys are waiting and nothing here calls flush, so the values read below can have
        // been saved only as the store closed.
        EXPECT_EQ(s->pending_changes(), 2u);
    }
    auto s = open_store(log);
    EXPECT_EQ(s->read_int("coins"), 55);
    EXPECT_EQ(s->read_float("y"), 1.5f);
}

TEST_F(StoreTest, RewritingTheSameValueQueuesNothing) {
    auto s = open_store(log);
    s->write_int("panel1", 1);
    s->write_float("x", 2.0f);
    s->write_string("t", "v");
    s->flush();
    // Writes equal to the stored values must leave the queue empty, which spares the disk when the
    // caller repeats itself.
    s->write_int("panel1", 1);
    s->write_float("x", 2.0f);
    s->write_string("t", "v");
    EXPECT_EQ(s->pending_changes(), 0u);
    s->write_float("x", -2.0f);
    s->write_string("panel1", "1"); // same text, other type: a change
    EXPECT_EQ(s->pending_changes(), 2u);
}

TEST_F(StoreTest, SyncFullPutsEverythingInTheMainFile) {
    auto s = open_store(log);
    for (int i = 0; i < 200; ++i) s->write_int(numbered("k", i), i);
    s->sync_full();
    EXPECT_FALSE(has_error(log));
    // A copy of progress.db alone (its -wal left behind) already holds every value.
    const fs::path copy = dir / "copy";
    fs::create_directories(copy);
    // The copy is made while the first store is still open. Closing it could move the log into the
    // main file as well, and the test would then no longer show what sync_full did.
    fs::copy_file(db(), copy / "progress.db");
    Log log2;
    auto c = Store::open(copy, log2);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->size(), 200u);
    EXPECT_EQ(c->read_int("k199"), 199);
}

TEST_F(StoreTest, UsesWalAndOneTable) {
    {
        auto s = open_store(log);
        s->write_int("coins", 3);
        s->flush();
        // Has to be checked before the store closes: by default SQLite deletes the -wal when the
        // last connection to the database goes away.
        EXPECT_TRUE(fs::exists(dir / "progress.db-wal"));
    }
    sqlite3* raw = nullptr;
    // Looks at the file through plain SQLite, without the store's code. WAL mode is recorded in
    // the database file, so a new connection still reports it.
    ASSERT_EQ(sqlite3_open_v2(db().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT type, value FROM progress WHERE key = 'coins'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Fixes the format on disk: an int is stored with type code 1. Changing the code would make
    // existing files read differently.
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    EXPECT_EQ(sqlite3_column_int(st, 1), 3);
    // A statement must be finalized before sqlite3_close, which otherwise refuses with SQLITE_BUSY
    // and leaves the connection open.
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// A flush only appends to the log: the database file alone still holds what
// the last sync put there, however many flushes came since. An automatic
// checkpoint would have copied them in, stalling one of those flushes.
TEST_F(StoreTest, FlushesLeaveTheDatabaseFileToTheSync) {
    auto s = open_store(log);
    // The loop writes 0 to 2999, so a -1 found in the file can only come from this first sync.
    s->write_int("coins", -1);
    s->sync_full();
    // SQLite checkpoints by itself at 1000 log pages by default. Each flush here commits a change,
    // so 3000 of them would pass that mark if it were still in force.
    for (int i = 0; i < 3000; ++i) {
        s->write_int("coins", i);
        s->flush();
    }
    auto file_alone = [&] {
        const fs::path copy = dir / "copy";
        // Starts from an empty folder on each call, so that nothing left by the previous copy,
        // such as a log, can mix with the newly copied database.
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy_file(db(), copy / "progress.db");
        Log l;
        // The temporary store lives until the end of this expression, long enough for the read.
        // The log is declared before it and outlives it.
        return Store::open(copy, l)->read_int("coins");
    };
    EXPECT_EQ(file_alone(), -1);
    s->sync_full();
    EXPECT_EQ(file_alone(), 2999);
}

// The sync starts the log over (cut back to 1 MiB), so it never holds more
// than one scene's flushes and the next flush does not start it over itself.
TEST_F(StoreTest, TheSyncStartsTheLogOver) {
    auto s = open_store(log);
    for (int i = 0; i < 600; ++i) {
        s->write_int("coins", i);
        s->flush();
    }
    const fs::path wal = dir / "progress.db-wal";
    // Makes sure there is something to cut back. With 4096-byte pages a log frame takes 4120
    // bytes, so 600 one-page flushes write about 2.47 million bytes, above the 2097152 asked for
    // here.
    ASSERT_GT(fs::file_size(wal), 2u << 20);
    s->sync_full();
    EXPECT_LE(fs::file_size(wal), 1u << 20);
    s->write_int("coins", 7);
    s->flush();
    EXPECT_LE(fs::file_size(wal), 1u << 20);
    EXPECT_FALSE(has_error(log));
}

// A scene that flushes without end still keeps the file bounded: at the cap a
// flush checkpoints and says so.
TEST_F(StoreTest, TheLogStaysBoundedWithoutASceneLoad) {
    auto s = open_store(log);
    // Enough flushes to run past the cap: 40000 frames of 4120 bytes would come to 164.8 million
    // bytes, while the limit checked below is 32768 * 4200, or about 137.6 million.
    for (int i = 0; i < 40000; ++i) {
        s->write_int("coins", i);
        s->flush();
    }
    EXPECT_TRUE(log.contains("within one scene"));
    EXPECT_LE(fs::file_size(dir / "progress.db-wal"), 32768u * 4200u);
    EXPECT_FALSE(has_error(log));
}

// ---------------------------------------------------------------- durability

TEST_F(StoreTest, AFlushedValueSurvivesSigkill) {
    const int status = in_child([&] {
        Log l;
        auto s = Store::open(dir, l);
        // An assertion failing in the child would not reach the parent's results, so the child
        // reports trouble by exit code and the parent expects death by signal.
        if (!s) _exit(3);
        s->write_int("coins", 4321);
        s->write_float("x", 12.75f);
        s->write_string("klikdate_rewards", "3/1/2024 10:20:30 AM");
        s->flush();
        // SIGKILL cannot be caught and runs no destructors, so the values found afterwards were
        // saved by the explicit flush.
        raise(SIGKILL);
        _exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    auto s = open_store(log);
    EXPECT_EQ(s->read_int("coins"), 4321);
    EXPECT_EQ(s->read_float("x"), 12.75f);
    EXPECT_EQ(s->read_string("klikdate_rewards"), "3/1/2024 10:20:30 AM");
    EXPECT_FALSE(has_error(log));
}

TEST_F(StoreTest, UnflushedWritesAreLostOnSigkill) {
    const int status = in_child([&] {
        Log l;
        auto s = Store::open(dir, l);
        if (!s) _exit(3);
        s->write_int("coins", 1);
        s->flush();
        s->write_int("coins", 2); // not flushed
        s->write_int("medic", 9); // not flushed
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    auto s = open_store(log);
    EXPECT_EQ(s->read_int("coins"), 1);
    EXPECT_FALSE(s->exists("medic"));
}

// The child flushes generation after generation of 50 keys and reports each
// generation on a pipe once flush() has returned; it is killed at an arbitrary
// moment. Every reported generation must be on disk, and a flush is all or
// nothing (all 50 keys hold the same generation).
TEST_F(StoreTest, SigkillAtAnyMomentKeepsEveryReturnedFlushAndNoHalfFlush) {
    for (int round = 0; round < 3; ++round) {
        // Each round begins without the last round's data; opening the store creates the folder
        // again.
        fs::remove_all(dir);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Log l;
            auto s = Store::open(dir, l);
            if (!s) _exit(3);
            for (std::int32_t gen = 1;; ++gen) {
                for (int k = 0; k < 50; ++k) s->write_int(numbered("k", k), gen);
                // The text changes length with the generation, from 0 to 299 characters, so a row
                // left over from a neighbouring generation would be noticed. Generation 400, for
                // example, has 100 characters.
                s->write_string("text", std::string(static_cast<std::size_t>(gen % 300), 'a'));
                s->flush();
                // Reporting comes after flush has returned, so a number in the pipe stands for a
                // finished save. Four bytes are far below PIPE_BUF and are therefore written
                // whole, never split by the kill.
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(5);
            }
        }
        // The parent must give up its own write end, or the draining loop below would wait forever
        // for an end of file that cannot come.
        close(fds[1]);
        std::int32_t last = 0, gen = 0;
        // The rounds wait for 100, 250 and 400 generations, so the kills land at different depths
        // of the log.
        const int wanted = 100 + round * 150;
        while (last < wanted && read(fds[0], &gen, sizeof gen) == sizeof gen) last = gen;
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is gone before draining the pipe, so no further report can arrive
        // after last has its final value.
        waitpid(pid, &status, 0);
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) last = gen; // reported just before the kill
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(last, wanted);

        Log l;
        auto s = open_store(l);
        ASSERT_TRUE(s);
        const int stored = s->read_int("k0", -1);
        // The disk may be one step ahead of the pipe. If 251 was the last report, the child may
        // have been killed after saving 252 but before writing it to the pipe, so 251 and 252 are
        // both right.
        EXPECT_GE(stored, last);
        EXPECT_LE(stored, last + 1); // at most the flush that was under way
        for (int k = 1; k < 50; ++k) EXPECT_EQ(s->read_int(numbered("k", k), -1), stored) << k;
        EXPECT_EQ(s->read_string("text"), std::string(static_cast<std::size_t>(stored % 300), 'a'));
        EXPECT_FALSE(has_warning(l, "corrupt"));
    }
}

// Disk full: a file size limit makes the write fail inside flush. The flush
// logs an error and keeps the changes; once space is back the next flush saves
// them all.
TEST_F(StoreTest, AFailedFlushLogsAndKeepsThePendingChanges) {
    // The size limit and the ignored signal apply to the whole process, so they are set in a child
    // and do not affect later tests. Codes 10 to 16 tell which check failed.
    const int status = in_child([&] {
        Log l;
        auto s = Store::open(dir, l);
        if (!s) _exit(3);
        s->write_int("coins", 1);
        s->sync_full();
        const auto size = fs::file_size(dir / "progress.db");
        // By default SIGXFSZ kills the process. When it is ignored, the oversized write fails with
        // EFBIG instead and the store gets to handle the error.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        getrlimit(RLIMIT_FSIZE, &lim);
        const rlimit original = lim;
        // The limit holds for each file, the log included. A database with one small value plus
        // 8192 bytes stays far below the 262144 bytes of "big". Only the soft limit is lowered, so
        // an ordinary user may raise it again.
        lim.rlim_cur = static_cast<rlim_t>(size) + 8192;
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(6);

        s->write_int("coins", 2);
        s->write_string("big", std::string(256 * 1024, 'b'));
        s->flush();
        if (!has_error(l)) _exit(10);             // the failure is reported
        if (s->pending_changes() != 2) _exit(11); // and nothing is dropped
        if (s->read_int("coins") != 2) _exit(12); // memory still answers the new value
        const int errors = l.count("could not save");
        s->flush(); // still failing: kept again, not logged again
        if (s->pending_changes() != 2) _exit(13);
        if (l.count("could not save") != errors) _exit(14);

        if (setrlimit(RLIMIT_FSIZE, &original) != 0) _exit(7);
        s->flush();
        if (s->pending_changes() != 0) _exit(15);
        if (!l.contains("again after")) _exit(16);
        s->write_int("after", 1);
        s->flush();
        // Dies without closing the store, so what the parent finds was saved by the flushes made
        // after the limit was lifted.
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    auto s = open_store(log);
    EXPECT_EQ(s->read_int("coins"), 2);
    EXPECT_EQ(s->read_string("big").size(), 256u * 1024u);
    EXPECT_EQ(s->read_int("after"), 1);
}

// ---------------------------------------------------------------- full disk

// A full disk injected under SQLite: the store keeps every change, tells the
// cause in words while saving fails, and forgets it once a flush succeeds.
TEST_F(StoreTest, AFullDiskIsToldInWordsUntilAFlushSucceeds) {
    // Declared before the store, and so destroyed after it: the store can still close through this
    // layer at the end of the test.
    test::PowerCutVfs disk(std::numeric_limits<long>::max());
    auto s = open_store(log);
    s->write_int("coins", 1);
    s->flush();
    EXPECT_EQ(s->save_problem(), "");

    disk.set_disk_full(true);
    s->write_int("coins", 2);
    s->write_string("big", std::string(64 * 1024, 'b'));
    s->flush();
    EXPECT_EQ(s->save_problem(), "the disk is full");
    EXPECT_EQ(s->pending_changes(), 2u);
    EXPECT_TRUE(log.contains("could not save progress to \"" + db().string() + "\": the disk is full")) << all_of(log);

    disk.set_disk_full(false);
    s->flush();
    EXPECT_EQ(s->save_problem(), "");
    EXPECT_EQ(s->pending_changes(), 0u);
    // Closes the old store first. A plain assignment would open the second one while the first
    // still had the file in use.
    s.reset();
    s = open_store(log);
    EXPECT_EQ(s->read_int("coins"), 2);
}

// A real full disk: a small filesystem of the test's own, which takes root to
// mount. Without it the injected failure above still runs.
class StoreFullDisk : public ::testing::Test {
protected:
    // A skip here prevents the test body from running, but TearDown still runs, so it checks what
    // was really set up before undoing it.
    void SetUp() override {
        if (::getuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
        mount_point = test::make_temp_dir("store-full-disk");
        if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a small filesystem here: " << std::strerror(errno);
        mounted = true;
        dir = mount_point / "data";
    }
    void TearDown() override {
        // MNT_DETACH takes the mount out of the tree even if something still has a file open
        // there, so the folder beneath it can then be deleted.
        if (mounted) ::umount2(mount_point.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!mount_point.empty()) fs::remove_all(mount_point, ec);
    }
    // Takes every block that is left.
    void fill() {
        std::ofstream out(mount_point / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Flushing after each block makes a full disk show at once; otherwise the stream could
        // keep the bytes in its own buffer. The loop ends at the first block that fails.
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {}
    }
    void make_room() { fs::remove(mount_point / "filler"); }

    fs::path mount_point, dir;
    bool mounted = false;
    Log log;
};

TEST_F(StoreFullDisk, SavingFailsWithTheCauseAndGoesOnWhenThereIsRoomAgain) {
    std::string error;
    auto s = Store::open(dir, log, &error);
    ASSERT_TRUE(s) << error;
    s->write_int("coins", 1);
    s->sync_full();
    fill();
    // One small flush might still fit into blocks the log already owns. 200 values of 1000 bytes,
    // with a flush after each, ask for much more than that.
    for (int i = 0; i < 200; ++i) {
        s->write_string(numbered("key", i), std::string(1000, 'k'));
        s->flush();
    }
    EXPECT_EQ(s->save_problem(), "the disk is full") << all_of(log);
    EXPECT_GT(s->pending_changes(), 0u);
    make_room();
    s->flush();
    EXPECT_EQ(s->save_problem(), "");
    EXPECT_EQ(s->pending_changes(), 0u);
    s.reset();
    s = Store::open(dir, log, &error);
    ASSERT_TRUE(s) << error;
    // key199 was written last, while saving was failing, so its presence shows that the queue
    // survived until there was room.
    EXPECT_EQ(s->read_string("key199").size(), 1000u);
}

TEST_F(StoreFullDisk, AStartOnAFullDiskSaysSoAndMovesNothing) {
    {
        std::string error;
        auto s = Store::open(dir, log, &error);
        ASSERT_TRUE(s) << error;
        s->write_int("coins", 7);
    }
    fill();
    std::string error;
    // A full disk must not be mistaken for a damaged file: the open fails with the cause, and the
    // healthy database stays under its name, ready for the next attempt.
    EXPECT_EQ(Store::open(dir, log, &error), nullptr);
    EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
    EXPECT_TRUE(aside_files(dir).empty());
    make_room();
    auto s = Store::open(dir, log, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->read_int("coins"), 7);
}

// The game itself: the disk fills while it plays; the run ends with the count
// of what it could not save, and a status that says so. The disk is left with
// room for the store to open and the menu to start, not for what follows, so
// the outcome does not hang on when the filling would have happened.
TEST_F(StoreFullDisk, ARunThatEndsWithUnsavedChangesExitsWithTheCount) {
    std::string script = "wait 10\n";
    for (int i = 0; i < 200; ++i) script += numbered("set-int key", i) + " 1\n";
    // The script lies beside the mount point, not inside it, because the small filesystem is about
    // to be filled.
    const fs::path input = mount_point.parent_path() / (mount_point.filename().string() + ".txt");
    std::ofstream(input) << script;
    fill();
    // Gives back 262144 bytes, a quarter of the 1 MiB disk, which is the room the game has for
    // starting.
    fs::resize_file(mount_point / "filler", fs::file_size(mount_point / "filler") - 256 * 1024);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        const std::string binary = test::game_binary().string();
        execl(binary.c_str(), binary.c_str(), "--headless", "--scene", "MENU", "--data-dir", dir.c_str(), "--input",
              input.c_str(), nullptr);
        // Reached only if execl fails, since a successful call does not return. 127 is the shell's
        // usual code for a command that could not be run.
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buf[4096];
    // Reads to the end of file before waiting for the child. Waiting first could hang both sides
    // if the output filled the pipe.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove(input);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3) << output;
    // The number in front of " changed keys" is left open, because how many changes still fit
    // depends on the room that was left.
    EXPECT_NE(
        output.find(" changed keys could not be saved to " + (dir / "progress.db").string() + ": the disk is full"),
        std::string::npos)
        << output;
}

// ---------------------------------------------------------------- bad files

TEST_F(StoreTest, AGarbageFileIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(dir);
    const std::string junk = garbage(10000, 7);
    write_file(db(), junk);
    {
        auto s = open_store(log);
        ASSERT_TRUE(s);
        const auto aside = aside_files(dir);
        ASSERT_EQ(aside.size(), 1u);
        // The contents are compared inside EXPECT_TRUE so that a mismatch does not print thousands
        // of binary bytes.
        EXPECT_TRUE(read_file(aside[0]) == junk); // kept, byte for byte
        const std::string name = aside[0].filename().string();
        // progress.db.corrupt-YYYYMMDD-HHMMSS
        ASSERT_EQ(name.size(), std::string("progress.db.corrupt-").size() + 15) << name;
        // The stamp has 8 digits of date, a dash and 6 digits of time, 15 characters in all, which
        // puts the dash at offset 8.
        EXPECT_EQ(name[std::string("progress.db.corrupt-").size() + 8], '-');
        EXPECT_TRUE(has_warning(log, name));
        EXPECT_TRUE(has_warning(log, db().string()));
        EXPECT_FALSE(has_error(log));
        EXPECT_EQ(s->size(), 0u);
        s->write_int("coins", 8);
        s->flush();
    }
    Log log2;
    auto s = open_store(log2);
    EXPECT_EQ(s->read_int("coins"), 8);
    EXPECT_FALSE(has_warning(log2, "corrupt"));
    EXPECT_EQ(aside_files(dir).size(), 1u);
}

TEST_F(StoreTest, TheWalAndShmMoveWithTheCorruptFile) {
    fs::create_directories(dir);
    write_file(db(), garbage(5000, 1));
    write_file(dir / "progress.db-wal", garbage(3000, 2));
    write_file(dir / "progress.db-shm", garbage(32768, 3));
    auto s = open_store(log);
    ASSERT_TRUE(s);
    // In sorted order the database is first, then -shm, then -wal; the checks below rely on these
    // positions.
    const auto aside = files_starting(dir, "progress.db.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    ASSERT_EQ(aside_files(dir).size(), 1u);
    EXPECT_TRUE(read_file(aside[0]) == garbage(5000, 1));
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-shm");
    EXPECT_EQ(aside[2].string(), aside[0].string() + "-wal");
    // The -shm is only an index that SQLite rebuilds: it moves, its bytes may change.
    EXPECT_TRUE(read_file(aside[2]) == garbage(3000, 2));
    // The new store must work on files of its own, with nothing taken over from the garbage log
    // that stood beside the old database.
    s->write_int("coins", 1);
    s->flush();
    EXPECT_EQ(s->read_int("coins"), 1);
}

TEST_F(StoreTest, TwoCorruptFilesInOneSecondBothKept) {
    fs::create_directories(dir);
    // The stamp in the name counts whole seconds, and both passes can fall within one. The second
    // file then needs another name, or it would replace the first. Seeds 10 and 11 make the two
    // contents differ.
    for (unsigned i = 0; i < 2; ++i) {
        write_file(db(), garbage(4096, 10 + i));
        Log l;
        auto s = Store::open(dir, l);
        ASSERT_TRUE(s);
        s.reset();
        fs::remove(db()); // the fresh, valid one: make room for the next garbage
    }
    const auto aside = aside_files(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(read_file(aside[0]) != read_file(aside[1]));
}

TEST_F(StoreTest, AFileFailingTheIntegrityCheckIsMovedAside) {
    {
        auto s = open_store(log);
        for (int i = 0; i < 2000; ++i) s->write_string(numbered("key", i), std::string(40, 'v'));
        s->flush();
    } // closed: everything checkpointed into progress.db
    // The damage goes into the third page, so the file has to be well beyond that size.
    ASSERT_GT(fs::file_size(db()), 8u * 4096u);
    std::string bytes = read_file(db());
    // The SQLite header keeps the page size at bytes 16 and 17, high byte first: 0x10 0x00 is
    // 4096. The casts to unsigned char prevent a byte above 0x7f from being sign-extended.
    const auto page =
        static_cast<std::size_t>(static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]));
    // Pages are numbered from 1, so offset 2 * page starts page 3: byte 8192 with 4096-byte pages.
    // The file header in page 1 stays intact, so the file still looks like a database and the
    // damage has to be found by checking its contents.
    for (std::size_t i = 2 * page; i < 2 * page + 100; ++i) bytes[i] = static_cast<char>(0xff);
    write_file(db(), bytes);

    Log log2;
    auto s = open_store(log2);
    ASSERT_TRUE(s);
    const auto aside = aside_files(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(read_file(aside[0]) == bytes);
    EXPECT_TRUE(has_warning(log2, aside[0].filename().string()));
    EXPECT_EQ(s->size(), 0u);
}

TEST_F(StoreTest, AForeignDatabaseIsMovedAside) {
    fs::create_directories(dir);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
    // A sound SQLite file whose table has the expected name but other columns. Recognizing the
    // format or the table name is therefore not enough to accept a file.
    ASSERT_EQ(
        sqlite3_exec(raw, "CREATE TABLE progress(level INTEGER, stars INTEGER); INSERT INTO progress VALUES(1,3);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    auto s = open_store(log);
    ASSERT_TRUE(s);
    EXPECT_EQ(aside_files(dir).size(), 1u);
    s->write_int("coins", 2);
    s->flush();
    EXPECT_FALSE(has_error(log));
}

// The rights on a healthy store taken away, as happens when the game once ran
// as another user. The user without the rights is told which file and what to
// do; nothing is moved aside, nothing changes, and the progress is all there
// once the rights are back.
struct RightsCase {
    const char* name;
    const char* spoiled; // relative to the data folder: "" is the folder itself
    mode_t mode;
    const char* named; // what the message must name
};
void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.name; }

class StoreRights : public StoreTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(StoreRights, AFileTheUserMayNotUseIsLeftAsItIsAndNamed) {
    const RightsCase c = GetParam();
    // Root is not held back by file modes, so under root the child has to become an ordinary user
    // for the case to mean anything.
    const passwd* nobody = ::getuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (::getuid() == 0 && !nobody) GTEST_SKIP() << "running as root with no unprivileged user to become";
    {
        auto s = open_store(log);
        for (int i = 0; i < 3012; ++i) s->write_int(numbered("key", i), i);
    }
    const std::string bytes = read_file(db());
    if (nobody) {
        // The unprivileged user becomes the owner, so that the owner bits of the mode set below
        // are the ones that apply to it.
        ASSERT_EQ(::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(db().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const fs::path spoiled = *c.spoiled ? dir / c.spoiled : dir;
    const auto before = fs::status(spoiled).permissions();
    ASSERT_EQ(::chmod(spoiled.c_str(), c.mode), 0);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int status = in_child([&] {
        close(fds[0]);
        // The group has to change first: once the user ID is given up, the process no longer has
        // the right to change its group.
        if (nobody && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) _exit(3);
        Log l;
        std::string error;
        const bool opened = Store::open(dir, l, &error) != nullptr;
        // The child's strings are copies, so the message comes back through the pipe. The parent
        // starts reading only after in_child has waited for the child, so the message must fit
        // into the pipe's buffer.
        if (write(fds[1], error.data(), error.size()) != static_cast<ssize_t>(error.size())) _exit(4);
        _exit(opened ? 5 : 0);
    });
    close(fds[1]);
    std::string error;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) error.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    // The mode is restored before any assertion that could leave the test, so the reads below and
    // the cleanup in TearDown are not blocked by it.
    fs::permissions(spoiled, before);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the store opened anyway";
    EXPECT_NE(error.find(*c.named ? (dir / c.named).string() : dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("give this user"), std::string::npos) << error;
    EXPECT_TRUE(aside_files(dir).empty());
    EXPECT_TRUE(read_file(db()) == bytes);
    Log l;
    auto s = open_store(l);
    EXPECT_EQ(s->size(), 3012u);
    EXPECT_EQ(s->read_int("key3011"), 3011);
}

// Mode 0555 on the folder leaves progress.db itself writable, but SQLite cannot create the -wal
// and -shm next to it; hence the folder is the one to be named.
INSTANTIATE_TEST_SUITE_P(Cases, StoreRights,
                         ::testing::Values(RightsCase{"FileModeNone", "progress.db", 0, "progress.db"},
                                           RightsCase{"FileReadOnly", "progress.db", 0444, "progress.db"},
                                           RightsCase{"FolderReadOnly", "", 0555, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder where the store file belongs is named as what it is, not taken for
// a question of rights; a folder of any other name is no one's business.
TEST_F(StoreTest, AFolderInTheStoresPlaceIsNamed) {
    fs::create_directories(db());
    std::string error;
    EXPECT_EQ(Store::open(dir, log, &error), nullptr);
    EXPECT_NE(error.find("the saved progress store \"" + db().string() + "\" is a folder, not a file"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find("access"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(db()));

    fs::remove(db());
    fs::create_directories(dir / "progress.lock");
    EXPECT_TRUE(open_store(log));
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStore) {
    fs::create_directories(dir);
    // SQLite takes a file of zero length for a new, empty database, so there is nothing to keep
    // and nothing to warn about.
    write_file(db(), "");
    auto s = open_store(log);
    ASSERT_TRUE(s);
    EXPECT_TRUE(aside_files(dir).empty());
    EXPECT_FALSE(has_warning(log, ""));
}

TEST_F(StoreTest, AFolderThatCannotBeCreatedGivesNullAndAReason) {
    fs::create_directories(dir);
    write_file(dir / "a_file", "x");
    std::string error;
    // The path leads through a regular file, so the folder cannot be created. The reason must
    // reach both the error string and the log, and the file in the way must stay untouched.
    auto s = Store::open(dir / "a_file" / "bearblade", log, &error);
    EXPECT_FALSE(s);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find("a_file"), std::string::npos) << error;
    EXPECT_TRUE(has_error(log));
    EXPECT_TRUE(read_file(dir / "a_file") == "x");
}

TEST_F(StoreTest, CreatesMissingFolders) {
    const fs::path deep = dir / "one" / "two";
    Log l;
    // The error argument is left out here: a caller that does not want the reason may omit it.
    auto s = Store::open(deep, l);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->file(), deep / "progress.db");
    EXPECT_TRUE(fs::exists(deep / "progress.db"));
}

// ---------------------------------------------------------------- data folder

TEST(StoreDataDir, FollowsXdgThenHome) {
    // Copies the value, as the pointer from getenv may become invalid once setenv changes the
    // variable. nullopt keeps an unset variable apart from an empty one, so each can be put back
    // as it was.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");

    setenv("XDG_DATA_HOME", "/tmp/xdg_here", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(engine::default_data_dir(), fs::path("/tmp/xdg_here/bearblade"));
    // An empty XDG_DATA_HOME counts as not set, so the folder under HOME is used.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(engine::default_data_dir(), fs::path("/home/someone/.local/share/bearblade"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::default_data_dir(), fs::path("/home/someone/.local/share/bearblade"));
    setenv("XDG_DATA_HOME", "relative/path", 1); // invalid per the XDG spec: ignored
    EXPECT_EQ(engine::default_data_dir(), fs::path("/home/someone/.local/share/bearblade"));

    // The environment belongs to the whole process, and later tests would see the changes. The
    // checks above are EXPECT, not ASSERT, so a failed one still lets control reach this restoring
    // step.
    if (xdg)
        setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (home)
        setenv("HOME", home->c_str(), 1);
    else
        unsetenv("HOME");
}
