/*
 * Times a frame over a thousand scripted objects from a scene document built in memory, and
 * repeated loads of LVL_01, both on the shared game engine.
 */
#include "bench/bench_game.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// A script with the cost of a typical per-frame check.
class Spinner final : public engine::Script {
public:
    float speed = 30.0f;
    void update() override { transform().rotate_local({0.0f, speed * engine().time().delta, 0.0f}); }
};

// The game's engine, with the benchmark's own script type.
struct Game : bench::Game {
    // The base has already made the engine on this registry; Spinner must join before a scene
    // naming it loads.
    Game() { registry.add<Spinner>("Spinner").field("speed", &Spinner::speed); }
};

void FrameOfThousandScriptedObjects(benchmark::State& state) {
    Game g;
    nlohmann::json objects = nlohmann::json::array();
    // Integer division lays out 40 columns by 25 rows: i = 999 lands at x 39, y 24.
    for (int i = 0; i < 1000; ++i)
        objects.push_back({{"name", "o" + std::to_string(i)},
                           {"position", {i % 40, i / 40, 0}},
                           {"components", {{{"type", "Spinner"}}}}});
    g.eng->load_scene_document("BENCH", {{"objects", objects}});
    // One untimed frame keeps the scripts' start out of the measurement.
    g.eng->frame(1.0f / 60.0f);
    for (auto _ : state) {
        g.eng->input().begin_frame();
        g.eng->frame(1.0f / 60.0f);
    }
}
BENCHMARK(FrameOfThousandScriptedObjects)->Unit(benchmark::kMicrosecond);

void LoadLevelOne(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        // No frame follows, so first-frame work isn't counted.
        if (!g.eng->load_scene_now("LVL_01")) state.SkipWithError("LVL_01 did not load");
    }
}
BENCHMARK(LoadLevelOne)->Unit(benchmark::kMillisecond);

} // namespace
