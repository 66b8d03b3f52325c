// One headless frame of LVL_01 with the player running: input, motor,
// physics, animation and every other script of the level. Goal: <= 50 us.
#include "bench/bench_game.hpp"
#include "engine/core/engine.hpp"

#include <benchmark/benchmark.h>

namespace {

using bench::Game;

void LevelOneFrameWhileRunning(benchmark::State& state) {
    Game g;
    if (!g.eng->load_scene_now("LVL_01")) {
        state.SkipWithError("LVL_01 did not load");
        return;
    }
    engine::Joystick* joystick = bench::joystick_or_skip(g, state, "LVL_01");
    if (!joystick) return;
    bench::time_running_frames(g, *joystick, state);
}
BENCHMARK(LevelOneFrameWhileRunning)->Unit(benchmark::kMicrosecond);

} // namespace
