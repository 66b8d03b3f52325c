// One headless frame of LVL_01 with the player running: input, motor,
// physics, animation and every other script of the level. Goal: <= 100 us.
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/joystick.hpp"
#include "game/game_types.hpp"

#include <benchmark/benchmark.h>

namespace {

struct Game {
    Game() {
        engine::register_engine_types(registry);
        game::register_game_types(registry);
        engine::Engine::Config config;
        config.asset_dir = BEARBLADE_ASSET_DIR;
        config.registry = &registry;
        eng = std::make_unique<engine::Engine>(config);
        engine::install_engine_systems(*eng);
        eng->set_store(engine::Store::in_memory(eng->log()));
    }
    engine::Registry registry;
    std::unique_ptr<engine::Engine> eng;
};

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
