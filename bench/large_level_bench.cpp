// A long level: LVL_01 with 99 more copies of its course laid end to end, so
// costs that grow with placed objects show. The bench writes it from LVL_01's
// own file into a scratch asset folder that shares the game's prefabs.
// Goals: a frame with the player running <= 25 us; the load of the whole
// level, file to first frame's objects, <= 12 ms; the motor's two queries cost
// what they cost in LVL_01. Peak memory of the headless run is reported beside
// the frame.
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int k_extra_segments = 99;
// The length of LVL_01's ground: each copy starts where the one before ends.
constexpr float k_segment_length = 70.0f;
// The course of LVL_01; the rest (camera, controller, controls, player, HUD,
// ragdoll, finish) a level has once.
constexpr std::array k_course = {"Level", "checkpoint_01", "checkpoint_02", "MedicKit", "Fire", "DeathZone"};

// The scratch asset folder with LARGE.json; empty when LVL_01 cannot be read
// or has changed shape, with `error` saying why.
fs::path write_large_level(std::string& error) {
    std::ifstream in(fs::path(BEARBLADE_ASSET_DIR) / "scenes" / "LVL_01.json");
    Json level = Json::parse(in, nullptr, false);
    if (level.is_discarded() || !level.contains("objects") || !level["objects"].is_array()) {
        error = "LVL_01.json has no object list";
        return {};
    }
    Json& objects = level["objects"];
    Json copies = Json::array();
    for (const char* name : k_course) {
        const auto it =
            std::find_if(objects.begin(), objects.end(), [&](const Json& o) { return o.value("name", "") == name; });
        if (it == objects.end()) {
            error = std::string("LVL_01 has no root object \"") + name + "\"";
            return {};
        }
        for (int k = 1; k <= k_extra_segments; ++k) {
            Json copy = *it;
            Json position = copy.value("position", Json::array({0, 0, 0}));
            position[0] = position[0].get<float>() + k_segment_length * static_cast<float>(k);
            copy["position"] = position;
            copies.push_back(std::move(copy));
        }
    }
    for (Json& c : copies) objects.push_back(std::move(c));

    const fs::path dir = fs::temp_directory_path() / ("bearblade-large-level-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "scenes");
    for (const char* shared : {"prefabs", "sounds"})
        fs::create_directory_symlink(fs::path(BEARBLADE_ASSET_DIR) / shared, dir / shared, ec);
    std::ofstream(dir / "scenes" / "LARGE.json") << level.dump();
    return dir;
}

// The scratch folder for the whole run, removed at exit.
struct LargeLevel {
    LargeLevel() : dir(write_large_level(error)) {}
    ~LargeLevel() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    std::string error;
    fs::path dir;
};

// The written level; null, with the benchmark skipped, when it could not be written.
const LargeLevel* large_level_or_skip(benchmark::State& state) {
    static const LargeLevel level;
    if (!level.dir.empty()) return &level;
    state.SkipWithError(level.error.c_str());
    return nullptr;
}

double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

bool load(bench::Game& g, benchmark::State& state) {
    if (g.eng->load_scene_now("LARGE")) return true;
    state.SkipWithError("the large level did not load");
    return false;
}

void LargeLevelFrameWhileRunning(benchmark::State& state) {
    const LargeLevel* level = large_level_or_skip(state);
    if (!level) return;
    bench::Game g(level->dir);
    if (!load(g, state)) return;
    engine::Joystick* joystick = bench::joystick_or_skip(g, state, "the large level");
    if (!joystick) return;
    bench::time_running_frames(g, *joystick, state);
    state.counters["physics_entries"] = static_cast<double>(engine::physics_world(*g.eng->scene())->body_count());
    state.counters["peak_MB"] = peak_memory_mb();
}
BENCHMARK(LargeLevelFrameWhileRunning)->Unit(benchmark::kMicrosecond);

// The player motor's ground ray and headroom cast, from where the bear stands.
void LargeLevelMotorQueries(benchmark::State& state) {
    const LargeLevel* level = large_level_or_skip(state);
    if (!level) return;
    bench::Game g(level->dir);
    if (!load(g, state)) return;
    bench::stand(g);
    engine::PhysicsWorld& world = *engine::physics_world(*g.eng->scene());
    const engine::Vec3 p = g.eng->scene()->find("Player")->transform().position();
    engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.raycast(p + engine::Vec3(0, 0.1f, 0), {0, -1, 0}, 0.3f, hit));
        benchmark::DoNotOptimize(world.sphere_cast(p + engine::Vec3(0, 0.15f, 0), 0.15f, {0, 1, 0}, 1.65f, hit));
    }
}
BENCHMARK(LargeLevelMotorQueries);

void LoadLargeLevel(benchmark::State& state) {
    const LargeLevel* level = large_level_or_skip(state);
    if (!level) return;
    bench::Game g(level->dir);
    bench::Timings timings(bench::Timings::Unit::Milliseconds);
    for (auto _ : state) {
        timings.start();
        if (!load(g, state)) return;
        timings.stop();
    }
    timings.report(state);
}
BENCHMARK(LoadLargeLevel)->Unit(benchmark::kMillisecond);

} // namespace
