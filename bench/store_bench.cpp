// Saved progress store: the cost of a write-through (write one key + flush), of
// a read, and of a level load with the store on disk. Goals: write + flush
// <= 100 us median, p99.9 <= 1 ms and max <= 3 ms (a longer flush drops a
// frame); read <= 1 us.
#include "engine/store/store.hpp"

#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/core/log.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

    explicit DiskStore(const char* name) :
        dir(fs::temp_directory_path() /
            ("bearblade_store_bench_" + std::string(name) + "_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        store = engine::Store::open(dir, log);
    }
    ~DiskStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // False, with the benchmark skipped, when the store did not open.
    bool opened(benchmark::State& state) const {
        if (store) return true;
        state.SkipWithError("cannot open the store");
        return false;
    }
    // The keys of a played-through installation, so a store is as large as a player's.
    void fill_as_played() {
        for (int i = 0; i < 40; ++i) store->write_int(numbered("key", i), i);
    }
};

// The write-through pattern every script uses: write one key, then flush.
void BM_WriteIntAndFlush(benchmark::State& state) {
    DiskStore s("write_flush");
    if (!s.opened(state)) return;
    s.fill_as_played();
    s.store->sync_full();
    int coins = 0;
    for (auto _ : state) {
        s.store->write_int("coins", ++coins);
        s.store->flush();
    }
    if (s.store->pending_changes() != 0) state.SkipWithError("flush failed");
}
BENCHMARK(BM_WriteIntAndFlush)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The worst of the repetitions, beside their mean and median.
double worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// 20,000 write-throughs, each timed on its own: a stall inside one flush (a
// checkpoint copying the log into the database and syncing it) shows in the
// tail, where a mean hides it.
void BM_FlushTail(benchmark::State& state) {
    DiskStore s("flush_tail");
    if (!s.opened(state)) return;
    s.fill_as_played();
    s.store->sync_full();
    bench::Timings timings;
    int coins = 0;
    for (auto _ : state) {
        timings.start();
        s.store->write_int("coins", ++coins);
        s.store->flush();
        state.SetIterationTime(timings.stop());
    }
    if (s.store->pending_changes() != 0) state.SkipWithError("flush failed");
    timings.report(state);
}
BENCHMARK(BM_FlushTail)
    ->Iterations(20000)
    ->UseManualTime()
    ->ComputeStatistics("max", worst)
    ->Unit(benchmark::kMicrosecond);

// Seven keys in one flush: what level finish does.
void BM_LevelFinishFlush(benchmark::State& state) {
    DiskStore s("level_finish");
    if (!s.opened(state)) return;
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
    if (!s.opened(state)) return;
    int coins = 0;
    for (auto _ : state) {
        s.store->write_int("coins", ++coins);
        s.store->sync_full();
    }
}
BENCHMARK(BM_WriteIntAndSyncFull)->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state) {
    DiskStore s("read");
    if (!s.opened(state)) return;
    s.fill_as_played();
    s.store->write_int("health_int", 5);
    s.store->flush();
    for (auto _ : state) benchmark::DoNotOptimize(s.store->read_int("health_int"));
}
BENCHMARK(BM_ReadInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadFloatAbsent(benchmark::State& state) {
    DiskStore s("read_absent");
    if (!s.opened(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(s.store->read_float("x"));
}
BENCHMARK(BM_ReadFloatAbsent);

void BM_ReadString(benchmark::State& state) {
    DiskStore s("read_string");
    if (!s.opened(state)) return;
    s.store->write_string("LastRewardTime", "2024-03-01T10:20:30.1234567+01:00");
    for (auto _ : state) benchmark::DoNotOptimize(s.store->read_string("LastRewardTime"));
}
BENCHMARK(BM_ReadString);

// A write that changes nothing (a script rewriting every frame): no flush work.
void BM_RewriteSameValueAndFlush(benchmark::State& state) {
    DiskStore s("rewrite");
    if (!s.opened(state)) return;
    s.store->write_int("panel1", 1);
    s.store->flush();
    for (auto _ : state) {
        s.store->write_int("panel1", 1);
        s.store->flush();
    }
}
BENCHMARK(BM_RewriteSameValueAndFlush);

// A level load as the player meets it: the store on disk, a few keys flushed
// during play before it (coins, a checkpoint), and the first frame, where the
// level's scripts create their keys. The in-memory variant beside it shows
// what the store adds.
void level_load(benchmark::State& state, bool on_disk) {
    bench::Game g;
    DiskStore s("level_load");
    if (on_disk) {
        if (!s.opened(state)) return;
        g.eng->set_store(std::move(s.store));
    }
    engine::Store& store = g.eng->store();
    bench::Timings timings(bench::Timings::Unit::Milliseconds);
    int coins = 0;
    for (auto _ : state) {
        store.write_int("coins", ++coins);
        store.write_float("x", static_cast<float>(coins));
        store.flush();
        timings.start();
        if (!g.eng->load_scene_now("LVL_01")) state.SkipWithError("LVL_01 did not load");
        g.eng->frame(1.0f / 60.0f);
        state.SetIterationTime(timings.stop());
    }
    g.eng.reset(); // closes the store before its folder goes
    timings.report(state);
}
void BM_LoadLevelOneStoreOnDisk(benchmark::State& state) { level_load(state, true); }
void BM_LoadLevelOneStoreInMemory(benchmark::State& state) { level_load(state, false); }
BENCHMARK(BM_LoadLevelOneStoreOnDisk)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelOneStoreInMemory)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
