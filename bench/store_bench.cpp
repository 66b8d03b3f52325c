// Saved progress store: the cost of a write-through (write one key + flush) and
// of a read. Goals: write + flush <= 100 us median, read <= 1 us.
#include "engine/store/store.hpp"

#include "engine/core/log.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// prefix + number, built without operator+ (GCC 12 warns falsely on "lit" + string at -O2).
std::string numbered(const char* prefix, long long n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// A store in a fresh folder on disk (the system temp folder), removed afterwards.
struct DiskStore {
    engine::Log log;
    fs::path dir;
    std::unique_ptr<engine::Store> store;

    explicit DiskStore(const char* name)
        : dir(fs::temp_directory_path() / ("bearblade_store_bench_" + std::string(name) + "_" +
                                           std::to_string(getpid()))) {
        fs::remove_all(dir);
        store = engine::Store::open(dir, log);
    }
    ~DiskStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The write-through pattern every script uses: write one key, then flush.
void BM_WriteIntAndFlush(benchmark::State& state) {
    DiskStore s("write_flush");
    if (!s.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // A realistic store: the keys of a played-through installation.
    for (int i = 0; i < 40; ++i) s.store->write_int(numbered("key", i), i);
    s.store->sync_full();
    int coins = 0;
    for (auto _ : state) {
        s.store->write_int("coins", ++coins);
        s.store->flush();
    }
    if (s.store->pending_changes() != 0) state.SkipWithError("flush failed");
}
BENCHMARK(BM_WriteIntAndFlush)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Seven keys in one flush: what level finish does.
void BM_LevelFinishFlush(benchmark::State& state) {
    DiskStore s("level_finish");
    if (!s.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const char* keys[] = {"box1", "box2", "box3", "box4", "box5", "chkpoint", "medic_true"};
    int v = 0;
    for (auto _ : state) {
        v ^= 1;
        for (const char* k : keys) s.store->write_int(k, v);
        s.store->flush();
    }
}
BENCHMARK(BM_LevelFinishFlush)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// sync_full after one write: the cost at scene load / quit (fsync; depends on the disk).
void BM_WriteIntAndSyncFull(benchmark::State& state) {
    DiskStore s("sync_full");
    if (!s.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int coins = 0;
    for (auto _ : state) {
        s.store->write_int("coins", ++coins);
        s.store->sync_full();
    }
}
BENCHMARK(BM_WriteIntAndSyncFull)->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state) {
    DiskStore s("read");
    if (!s.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (int i = 0; i < 40; ++i) s.store->write_int(numbered("key", i), i);
    s.store->write_int("health_int", 5);
    s.store->flush();
    for (auto _ : state) benchmark::DoNotOptimize(s.store->read_int("health_int"));
}
BENCHMARK(BM_ReadInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadFloatAbsent(benchmark::State& state) {
    DiskStore s("read_absent");
    if (!s.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(s.store->read_float("x"));
}
BENCHMARK(BM_ReadFloatAbsent);

void BM_ReadString(benchmark::State& state) {
    DiskStore s("read_string");
    if (!s.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    s.store->write_string("LastRewardTime", "2024-03-01T10:20:30.1234567+01:00");
    for (auto _ : state) benchmark::DoNotOptimize(s.store->read_string("LastRewardTime"));
}
BENCHMARK(BM_ReadString);

// A write that changes nothing (a script rewriting every frame): no flush work.
void BM_RewriteSameValueAndFlush(benchmark::State& state) {
    DiskStore s("rewrite");
    if (!s.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    s.store->write_int("panel1", 1);
    s.store->flush();
    for (auto _ : state) {
        s.store->write_int("panel1", 1);
        s.store->flush();
    }
}
BENCHMARK(BM_RewriteSameValueAndFlush);

} // namespace
