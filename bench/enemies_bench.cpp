// Level 7 headless, its busiest: three guns and two drones firing, the ninja
// swinging and the trident trap flying as the bear goes from one to the next.
// Goal: a frame stays <= 50 us, and a ten-minute run shows no stall (max).
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/core/engine.hpp"
#include "game/player/life_script.hpp"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr float k_frame = 1.0f / 60.0f;

// Every three seconds the bear stands somewhere else: by the ninja's first
// station, in the first gun's zone, on the trident's plate; kept alive.
void visit(engine::Engine& eng, long frame) {
    constexpr std::array<float, 3> k_stops = {64.5f, 14.0f, 54.0f};
    if (frame % 180 != 0) return;
    engine::Object* bear = eng.scene()->find("Player");
    if (!bear) return;
    bear->transform().set_position({k_stops[(frame / 180) % k_stops.size()], 0.05f, 0.0f});
    game::life_script::Health_int = 5;
}

void BusiestLevelFrame(benchmark::State& state) {
    bench::Game g;
    if (!g.eng->load_scene_now("LVL_07")) {
        state.SkipWithError("LVL_07 did not load");
        return;
    }
    bench::Timings timings;
    long frame = 0;
    for (auto _ : state) {
        visit(*g.eng, frame++);
        timings.start();
        g.eng->frame(k_frame);
        timings.stop();
    }
    timings.report(state);
}
BENCHMARK(BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

// Ten minutes of play in one pass, every frame timed.
void BusiestLevelTenMinutes(benchmark::State& state) {
    constexpr long k_frames = 10 * 60 * 60;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Game g;
        if (!g.eng->load_scene_now("LVL_07")) {
            state.SkipWithError("LVL_07 did not load");
            return;
        }
        bench::Timings timings;
        state.ResumeTiming();
        for (long frame = 0; frame < k_frames; ++frame) {
            visit(*g.eng, frame);
            timings.start();
            g.eng->frame(k_frame);
            timings.stop();
        }
        state.PauseTiming();
        timings.report(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BusiestLevelTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
