// How a level's costs grow with its content: LVL_01 with its course laid end
// to end COPIES times (1, 10, 100, 1000), each copy where the one before ends.
// Costs that grow with the square of the content show as a tenfold step in
// copies costing a hundredfold. For each size, one run is timed in its parts:
// the load, the first frame (every script's start), the frame where the title
// card ends and the world starts to move, a frame of play, and leaving for the
// menu (the level's teardown and the menu's load).
// Goals at 1000 copies: first frame <= 20 ms, title card's end <= 5 ms,
// leaving <= 20 ms, frame p50 <= 60 us; at 100 copies every frame <= 1 ms.
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The length of LVL_01's ground: each copy starts where the one before ends.
constexpr float k_segment_length = 70.0f;
// The course of LVL_01; the rest (camera, controller, controls, player, HUD,
// ragdoll, finish) a level has once.
constexpr std::array k_course = {"Level", "checkpoint_01", "checkpoint_02", "MedicKit", "Fire", "DeathZone"};
constexpr int k_title_card_frames = 200;

// Writes LVL_01 with `copies` courses as GROWTH_N.json into `dir`; false,
// with `error` saying why, when LVL_01 cannot be read or has changed shape.
bool write_level(const fs::path& dir, int copies, std::string& error) {
    std::ifstream in(fs::path(BEARBLADE_ASSET_DIR) / "scenes" / "LVL_01.json");
    Json level = Json::parse(in, nullptr, false);
    if (level.is_discarded() || !level.contains("objects") || !level["objects"].is_array()) {
        error = "LVL_01.json has no object list";
        return false;
    }
    Json& objects = level["objects"];
    Json added = Json::array();
    for (const char* name : k_course) {
        const auto it =
            std::find_if(objects.begin(), objects.end(), [&](const Json& o) { return o.value("name", "") == name; });
        if (it == objects.end()) {
            error = std::string("LVL_01 has no root object \"") + name + "\"";
            return false;
        }
        for (int k = 1; k < copies; ++k) {
            Json copy = *it;
            Json position = copy.value("position", Json::array({0, 0, 0}));
            position[0] = position[0].get<float>() + k_segment_length * static_cast<float>(k);
            copy["position"] = position;
            added.push_back(std::move(copy));
        }
    }
    for (Json& c : added) objects.push_back(std::move(c));
    std::ofstream(dir / "scenes" / ("GROWTH_" + std::to_string(copies) + ".json")) << level.dump();
    return true;
}

// The scratch asset folder for the whole run, sharing the game's prefabs and
// menu; removed at exit.
struct Levels {
    Levels() : dir(fs::temp_directory_path() / ("bearblade-growth-" + std::to_string(getpid()))) {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir / "scenes");
        for (const char* shared : {"prefabs", "sounds"})
            fs::create_directory_symlink(fs::path(BEARBLADE_ASSET_DIR) / shared, dir / shared, ec);
        fs::copy_file(fs::path(BEARBLADE_ASSET_DIR) / "scenes" / "MENU.json", dir / "scenes" / "MENU.json", ec);
    }
    ~Levels() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The level of `copies` courses, written on first use; empty on failure.
    std::string level(int copies, std::string& error) {
        auto [it, fresh] = written.try_emplace(copies, false);
        if (fresh) it->second = write_level(dir, copies, error);
        return it->second ? "GROWTH_" + std::to_string(copies) : std::string();
    }
    fs::path dir;
    std::map<int, bool> written;
};

Levels& levels() {
    static Levels l;
    return l;
}

// One frame of 1/60 s, timed into `timings`.
void timed_frame(engine::Engine& eng, bench::Timings& timings) {
    timings.start();
    eng.input().begin_frame();
    eng.frame(1.0f / 60.0f);
    timings.stop();
}

// Each iteration plays the level's start through and leaves it. Reported in
// milliseconds: load, first frame, title card's end, leaving; the frame of
// play's median and the worst frame of all, in microseconds.
void LevelGrowth(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    std::string error;
    const std::string name = levels().level(copies, error);
    if (name.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    using Unit = bench::Timings::Unit;
    bench::Timings load(Unit::Milliseconds), first(Unit::Milliseconds), card_end(Unit::Milliseconds),
        leave(Unit::Milliseconds), play, every_frame;
    double objects = 0, bodies = 0;
    for (auto _ : state) {
        bench::Game g(levels().dir);
        engine::Engine& eng = *g.eng;
        load.start();
        const bool loaded = eng.load_scene_now(name);
        load.stop();
        if (!loaded) {
            state.SkipWithError("the level did not load");
            return;
        }
        timed_frame(eng, first);
        // Time comes back during a frame's updates; the world moves, and meets
        // every shape for the first time, in the frame after.
        for (int i = 0; i < k_title_card_frames && eng.time().scale == 0.0f; ++i) timed_frame(eng, every_frame);
        timed_frame(eng, every_frame);
        timed_frame(eng, card_end);
        for (int i = 0; i < 120; ++i) timed_frame(eng, play);
        long count = 0;
        const auto walk = [&](const auto& self, const engine::Object& o) -> void {
            ++count;
            for (const auto& c : o.children()) self(self, *c);
        };
        for (const auto& r : eng.scene()->roots()) walk(walk, *r);
        objects = static_cast<double>(count);
        bodies = static_cast<double>(engine::physics_world(*eng.scene())->body_count());
        leave.start();
        eng.load_scene_now("MENU");
        leave.stop();
    }
    load.report(state, "load");
    first.report(state, "first_frame");
    card_end.report(state, "title_card_end");
    leave.report(state, "leave");
    play.report(state, "frame");
    every_frame.report(state, "held_frame");
    state.counters["objects"] = objects;
    state.counters["physics_entries"] = bodies;
}
BENCHMARK(LevelGrowth)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
