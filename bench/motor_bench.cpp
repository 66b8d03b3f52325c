// One headless frame of LVL_01 with the player running: input, motor,
// physics, animation and every other script of the level. Goal: <= 50 us.
#include "bench/bench_game.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/joystick.hpp"

#include <benchmark/benchmark.h>

namespace {

using bench::Game;

void LevelOneFrameWhileRunning(benchmark::State& state) {
    Game g;
    if (!g.eng->load_scene_now("LVL_01")) {
        state.SkipWithError("LVL_01 did not load");
        return;
    }
    engine::Object* stick = g.eng->scene()->find("Canvas/Joystick");
    engine::Joystick* joystick = stick ? stick->get<engine::Joystick>() : nullptr;
    if (!joystick) {
        state.SkipWithError("LVL_01 has no Canvas/Joystick");
        return;
    }
    // Stand on the ground first.
    for (int i = 0; i < 30; ++i) g.eng->frame(1.0f / 60.0f);
    // Back and forth on the open ground, a second each way, turns included.
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) joystick->set_direction({(frame / 60) % 2 == 0 ? 1.0f : -1.0f, 0.0f});
        g.eng->input().begin_frame();
        g.eng->frame(1.0f / 60.0f);
    }
}
BENCHMARK(LevelOneFrameWhileRunning)->Unit(benchmark::kMicrosecond);

} // namespace
